#include "platform/host/qt/LivePageView.h"

#include "platform/host/qt/LivePage.h"

#include <QEventLoop>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace ovra {

QWidget* CreateLivePageView(LivePage& page, std::function<void(const QPoint& globalPosition)> contextMenu,
                            QWidget* parent) {
    auto* view = new QWebEngineView(parent);
    view->setPage(&page.Page());
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, view,
                     [view, contextMenu](const QPoint& at) { contextMenu(view->mapToGlobal(at)); });
    return view;
}

bool SaveLivePagePicture(LivePage& page, const std::string& file, int width, int height) {
    // The view that shows the page draws it: moving the page into another view would hand it the keyboard
    // focus, and the page would move its own focus on to its next field.
    QWebEngineView* shown = QWebEngineView::forPage(&page.Page());
    std::unique_ptr<QWebEngineView> own;
    if (!shown) {
        own = std::make_unique<QWebEngineView>();
        own->setPage(&page.Page());
        shown = own.get();
    }
    const QSize size = shown->size();
    shown->resize(width, height);
    shown->show();
    // The engine draws in its own time: give it a moment to put the page on screen.
    QEventLoop loop;
    QTimer::singleShot(1500, &loop, &QEventLoop::quit);
    loop.exec();
    const bool saved = shown->grab().save(QString::fromStdString(file), "PNG");
    if (own)
        own->setPage(nullptr);
    else
        shown->resize(size);
    return saved;
}

} // namespace ovra
