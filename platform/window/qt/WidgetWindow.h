#pragma once
// Widgets as windows of the window layer, for windows that live inside other windows: the host's areas
// (the band area, the explorer-bar area) and the add-on's toolbar and bars made as their children.
//
//   host:   AttachWidget(window.BandArea(), bandAreaWidget);        the area's window is that widget
//   add-on: HWND wnd = CreateChildWidgetWindow(form, "TVBandLinksForm", siteWnd, proc);
//           the form now sits in the site's widget (in its layout when it has one), is shown and hidden
//           with ShowWindow, and its window goes when the form is deleted;
//   or, for a window the add-on made itself with CreateWindow(..., siteWnd):
//           EmbedWidget(wnd, form);

#include "platform/window/WindowTypes.h"

#include <string_view>

class QWidget;

namespace ovra {

// Makes `widget` the widget of an existing window of this process (until the widget is deleted).
void AttachWidget(HWND wnd, QWidget* widget);
// The widget of a window, or null.
[[nodiscard]] QWidget* WidgetOfWindow(HWND wnd);

// Makes `widget` the widget of `wnd`, a child window the calling thread created: the widget is placed into
// the parent window's widget (appended to its layout when it has one; nothing is placed when the parent has
// no widget), takes the window's visibility (the window is subclassed: WM_SHOWWINDOW shows or hides the
// widget, then goes on to the window's own procedure), and is drawn in the visual style of the activation
// context current now (platform/host/ActivationContext.h). The widget starts hidden, as the window does.
void EmbedWidget(HWND wnd, QWidget* widget);

// Creates a child window of `parent` for `widget` (EmbedWidget) whose messages go to `proc` (which may be
// empty). The window is destroyed with the widget.
[[nodiscard]] HWND CreateChildWidgetWindow(QWidget* widget, std::string_view className, HWND parent, WindowProc proc);

} // namespace ovra
