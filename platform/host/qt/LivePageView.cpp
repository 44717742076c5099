#include "platform/host/qt/LivePageView.h"

#include "platform/host/qt/LivePage.h"

#include <QEventLoop>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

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
    QWebEngineView view;
    view.setPage(&page.Page());
    view.resize(width, height);
    view.show();
    // The engine draws in its own time: give it a moment to put the page on screen.
    QEventLoop loop;
    QTimer::singleShot(1500, &loop, &QEventLoop::quit);
    loop.exec();
    const bool saved = view.grab().save(QString::fromStdString(file), "PNG");
    view.setPage(nullptr);
    return saved;
}

} // namespace ovra
