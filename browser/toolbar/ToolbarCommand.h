#pragma once
// The handlers of the toolbar's messages, acting on the current window's toolbar form (ThreadToolBandForm);
// without one they do nothing. No exception leaves them: a command that fails shows its error in the
// product's error box.

#include "platform/ui/ToolbarNotify.h"
#include "platform/window/WindowTypes.h"

namespace ovra {

// WM_COMMAND from a button or a menu item: the command id is the low word of `wParam`.
void ToolbarCommand(WPARAM wParam);
// WM_NOTIFY: a drop-down arrow opens the button's menu under the button; a tool tip gets its text.
void ToolbarNotify(NMHDR* header);

} // namespace ovra
