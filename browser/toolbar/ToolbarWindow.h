#pragma once
// The toolbar window: a child window of class "ToolbarWindow32" holding the toolbar control with the five
// buttons of the add-on. Like the platform's toolbar it reports to its parent window: a button click as
// WM_COMMAND (low word the button's id, LPARAM the toolbar), a drop-down arrow as WM_NOTIFY TBN_DROPDOWN, a
// tool tip wanted as WM_NOTIFY TTN_GETDISPINFOA; and it hands the WM_COMMAND of the menus it owns on to its
// parent. Toolbars live on the thread that made them.

#include "platform/ui/ToolbarControl.h"
#include "platform/window/WindowTypes.h"

namespace ovra {

// Creates the toolbar window inside `parent` (0 when it cannot be made: no parent, or the window layer
// failed) and the control's buttons: the main button with the product name, the profile button, "Fill Form"
// (both split buttons), "Linking" and "Quick Forms".
[[nodiscard]] HWND CreateToolbar(HWND parent);
// Destroys a toolbar window and its control; false when `toolbar` is none of this process.
bool DestroyToolbar(HWND toolbar);
// The control of a toolbar window of this process; null for any other window.
[[nodiscard]] ToolbarControl* ToolbarControlOf(HWND toolbar);
// The window procedure the toolbar window was made with: the control's own (WM_COMMAND goes on to the
// parent, WM_SHOWWINDOW shows or hides the control; everything else is answered 0).
[[nodiscard]] LRESULT ToolbarControlProc(HWND toolbar, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace ovra
