#pragma once
// Widgets as windows of the window layer, for windows that live inside other windows: the host's areas
// (the band area, the explorer-bar area) and the add-on's toolbar and bars made as their children.
//
//   host:   AttachWidget(window.BandArea(), bandAreaWidget);        the area's window is that widget
//   add-on: HWND wnd = CreateChildWidgetWindow(form, "TVBandLinksForm", siteWnd, proc);
//           the form now sits in the site's widget (in its layout when it has one), is shown and hidden
//           with ShowWindow, and its window goes when the form is deleted.

#include "platform/window/WindowTypes.h"

#include <string_view>

class QWidget;

namespace ovra {

// Makes `widget` the widget of an existing window of this process (until the widget is deleted).
void AttachWidget(HWND wnd, QWidget* widget);
// The widget of a window, or null.
[[nodiscard]] QWidget* WidgetOfWindow(HWND wnd);

// Creates a child window of `parent` for `widget`, which is placed into the parent's widget (appended to its
// layout when it has one; nothing is placed when the parent has no widget). WM_SHOWWINDOW shows or hides
// the widget; every message, that one included, then goes to `proc` (which may be empty). The window is
// destroyed with the widget. The widget is drawn in the visual style of the activation context current
// while it is created (platform/ui/ActivationContext.h).
[[nodiscard]] HWND CreateChildWidgetWindow(QWidget* widget, std::string_view className, HWND parent, WindowProc proc);

} // namespace ovra
