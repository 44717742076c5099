#pragma once
// The two window procedures the toolbar hooks in: BandParentWndProc into the band site's window (the
// toolbar's parent, which receives its commands and notifications) and ToolbarWndProc into the toolbar window
// (the product's notifications and the system's setting changes). Both act on the current window's toolbar
// form and pass every message on to the procedure they replaced.

#include "platform/window/WindowTypes.h"

namespace ovra {

// WM_NOTIFY goes to ToolbarNotify and WM_COMMAND to ToolbarCommand; every message, these included, then goes
// on to SavedParentWndProc, whose answer is returned.
LRESULT BandParentWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A WM_SETTINGCHANGE about the browser's own key is answered 0 and held back from the toolbar control; the
// product's WM_COPYDATA notifications are handled (ToolbarCopyData; one without a sound record is not) and
// passed on; everything goes on to the form's OldToolbarProc.
LRESULT ToolbarWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// `proc` run with the window context that is current now made current again for every message, as the
// windows are called back from the event loop outside any window's context.
[[nodiscard]] WindowProc InCurrentWindowContext(LRESULT (*proc)(HWND, UINT, WPARAM, LPARAM));

} // namespace ovra
