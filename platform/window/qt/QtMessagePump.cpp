/*
 * Hooks the calling thread's wake descriptor into Qt's event loop, so pending sends are served
 * while Qt runs. Live pumps are counted per thread, so other code can ask whether one is attached.
 * CreateWidgetWindow makes a window whose lifetime follows a widget.
 */
#include "platform/window/qt/QtMessagePump.h"

#include "platform/text/AnsiText.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Window.h"

#include <QObject>
#include <QSocketNotifier>
#include <QWidget>

namespace ovra {

namespace {
thread_local int t_pumps = 0;
} // namespace

struct QtMessagePump::Impl {
    QSocketNotifier notifier{static_cast<qintptr>(ThreadWakeFd()), QSocketNotifier::Read};
    Impl() {
        QObject::connect(&notifier, &QSocketNotifier::activated, [] { ProcessPendingSends(); });
        ProcessPendingSends(); // sends queued before the pump existed
    }
};

QtMessagePump::QtMessagePump() : m_impl(std::make_unique<Impl>()) {
    ++t_pumps;
}
QtMessagePump::~QtMessagePump() {
    --t_pumps;
}

bool QtMessagePump::ActiveOnThisThread() {
    return t_pumps > 0;
}

HWND CreateWidgetWindow(QWidget* widget, std::string_view className, WindowProc proc) {
    const std::string caption = Utf8ToAnsi(widget->windowTitle().toStdString());
    // WM_ACTIVATE with WA_ACTIVE shows, raises and activates the widget before the caller's
    // procedure sees the message.
    const HWND wnd = CreateWindow(className, caption, [widget, proc](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg == WM_ACTIVATE && w == WA_ACTIVE) {
            widget->show();
            widget->raise();
            widget->activateWindow();
        }
        return proc ? proc(h, msg, w, l) : 0;
    });
    // Destroying the widget destroys its window, so the table holds no row for a widget that is
    // gone.
    QObject::connect(widget, &QObject::destroyed, [wnd] { DestroyWindow(wnd); });
    return wnd;
}

} // namespace ovra
