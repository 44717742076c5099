#pragma once
// Toolbar commands of the scripted run, carried out on the add-on's toolbar the way the user's clicks would:
//   fill             a click on "Fill Form"
//   unlink           "Unlink all fields" from the "Fill Form" button's menu
//   autofill         "Auto Fill Forms" from the same menu
//   profile:NAME     the profile NAME from the profile button's menu
//   logout           "Logout" from the profile button's menu
// The toolbar is the window of class "ToolbarWindow32" that a tool band of the browser window answered; it
// tells its parent of a click (WM_COMMAND) or of a drop-down arrow (WM_NOTIFY), and the menu it opens is
// answered by the script.

#include "platform/host/BrowserWindow.h"

#include <optional>
#include <string>
#include <string_view>

namespace ovra {

// Runs the command; false with `error` for an unknown command, a window without the toolbar, or a menu
// that has no such item, or none that can be chosen.
bool RunToolbarCommand(BrowserWindow& window, const std::string& command, std::string& error);

// The command that chooses the profile `name` ("profile:NAME"), and the name that a command chooses (nullopt
// when it is another command). Names are UTF-8, as on the command line.
[[nodiscard]] std::string ProfileCommand(std::string_view name);
[[nodiscard]] std::optional<std::string> ProfileCommandName(std::string_view command);

} // namespace ovra
