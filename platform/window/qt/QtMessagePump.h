#pragma once
// The window layer inside Qt's event loop: the calling thread's sends are served by the loop, and a widget can
// own a window (found by class, sent to, brought to the front by another process).

#include "platform/window/WindowTypes.h"

#include <memory>
#include <string_view>

class QWidget;

namespace ovra {

// While it lives, Qt's event loop of the creating thread serves the sends to that thread's windows.
class QtMessagePump {
public:
    QtMessagePump();
    ~QtMessagePump();
    QtMessagePump(const QtMessagePump&) = delete;
    QtMessagePump& operator=(const QtMessagePump&) = delete;

    // True while a pump of the calling thread lives (a loaded library then needs none of its own).
    [[nodiscard]] static bool ActiveOnThisThread();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Creates a top-level window of `className` for `widget`, destroyed with the widget. WM_ACTIVATE shows the
// widget, raises and activates it; every message, that one included, then goes to `proc` (which may be empty).
[[nodiscard]] HWND CreateWidgetWindow(QWidget* widget, std::string_view className, WindowProc proc);

} // namespace ovra
