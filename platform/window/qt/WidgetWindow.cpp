/*
 * Keeps a process-wide, mutex-guarded map from window handle to widget so that widgets can stand
 * for windows of the window layer. EmbedWidget wraps the window's procedure, registers the widget,
 * styles it and puts it inside the parent window's widget. CreateChildWidgetWindow makes the
 * window first and then embeds the widget. Deleting a widget removes its map entry, and for
 * created windows it also destroys the window.
 */
#include "platform/window/qt/WidgetWindow.h"

#include "platform/text/AnsiText.h"
#include "platform/window/VisualStyle.h"
#include "platform/window/Window.h"

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <map>
#include <mutex>

namespace ovra {
namespace {

struct WidgetTable {
    std::mutex mutex;
    std::map<HWND, QPointer<QWidget>> widgets;
};

WidgetTable& Widgets() {
    static WidgetTable table;
    return table;
}

// The look of a common-controls version: visual styles from version 6, the classic look before. One style
// object per look, owned by the application.
QStyle* StyleFor(int commonControlsVersion) {
    // These pointers are cleared when the application deletes its style, and the next call then
    // makes a new one.
    static QPointer<QStyle> themed;
    static QPointer<QStyle> classic;
    QPointer<QStyle>& style = commonControlsVersion >= 6 ? themed : classic;
    // Without a QApplication this returns null, and EmbedWidget applies no style.
    if (!style && qApp) {
        style = QStyleFactory::create(commonControlsVersion >= 6 ? "Fusion" : "Windows");
        if (style)
            style->setParent(qApp);
    }
    return style;
}

void ApplyStyle(QWidget* widget, QStyle* style) {
    widget->setStyle(style);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->setStyle(style);
}

} // namespace

void AttachWidget(HWND wnd, QWidget* widget) {
    {
        auto& table = Widgets();
        std::lock_guard lock(table.mutex);
        table.widgets[wnd] = widget;
    }
    QObject::connect(widget, &QObject::destroyed, [wnd] {
        auto& table = Widgets();
        std::lock_guard lock(table.mutex);
        table.widgets.erase(wnd);
    });
}

QWidget* WidgetOfWindow(HWND wnd) {
    auto& table = Widgets();
    std::lock_guard lock(table.mutex);
    const auto it = table.widgets.find(wnd);
    return it == table.widgets.end() ? nullptr : it->second.data();
}

void EmbedWidget(HWND wnd, QWidget* widget) {
    QPointer<QWidget> guarded(widget);
    // Setting a null procedure returns the current one, which the wrapper keeps so that every
    // message still reaches the window's own procedure after the widget's visibility is updated.
    WindowProc own = SetWindowProc(wnd, nullptr);
    (void)SetWindowProc(wnd, [guarded, own](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg == WM_SHOWWINDOW && guarded)
            guarded->setVisible(w != 0);
        return CallWindowProc(own, h, msg, w, l);
    });
    AttachWidget(wnd, widget);
    if (QStyle* style = StyleFor(CurrentCommonControlsVersion()))
        ApplyStyle(widget, style);
    // The parent's widget is looked up from the same table, so the parent must be attached first;
    // otherwise the widget stays unparented.
    if (QWidget* container = WidgetOfWindow(GetParent(wnd))) {
        widget->setParent(container);
        if (QLayout* layout = container->layout())
            layout->addWidget(widget);
    }
    // The wrapper only sees later WM_SHOWWINDOW messages, so the window's current visibility is
    // copied here.
    widget->setVisible(IsWindowVisible(wnd));
}

HWND CreateChildWidgetWindow(QWidget* widget, std::string_view className, HWND parent, WindowProc proc) {
    const std::string caption = Utf8ToAnsi(widget->windowTitle().toStdString());
    const HWND wnd = CreateWindow(className, caption, std::move(proc), parent);
    EmbedWidget(wnd, widget);
    QObject::connect(widget, &QObject::destroyed, [wnd] { DestroyWindow(wnd); });
    return wnd;
}

} // namespace ovra
