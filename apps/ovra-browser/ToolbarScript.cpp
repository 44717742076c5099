/*
 * Drives the add-on's toolbar as a user would. RunToolbarCommand finds the toolbar among the
 * window's tool bands. "fill" is sent as a WM_COMMAND click to the toolbar's parent. Every other
 * command goes through ChooseFromMenu, which installs a popup-menu handler, sends a TBN_DROPDOWN
 * notification for the button, and puts the earlier handler back. The handler picks the item, so
 * the command succeeds only when the menu opened during that send and held an enabled matching
 * item. ProfileCommand and ProfileCommandName build and parse the "profile:" form.
 */
#include "apps/ovra-browser/ToolbarScript.h"

#include "platform/text/AnsiText.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/ToolbarControl.h"
#include "platform/ui/ToolbarNotify.h"
#include "platform/window/Window.h"

#include <functional>
#include <optional>

namespace ovra {
namespace {

// Command ids of the toolbar's two buttons and of the menu items ChooseId picks by id.
constexpr int32_t kFillButton = 120;
constexpr int32_t kProfileButton = 110;
constexpr int32_t kMenuLogout = 280;
constexpr int32_t kMenuAutoFill = 300;
constexpr int32_t kMenuUnlinkAll = 310;
constexpr std::string_view kProfileCommand = "profile:";

// The first tool band with a live window of class ToolbarWindow32; 0 when none has one.
HWND ToolbarOf(const BrowserWindow& window) {
    for (const auto* band : window.Bands())
        if (band->kind == BandKind::ToolBand && band->window != 0 && GetClassName(band->window) == "ToolbarWindow32")
            return band->window;
    return 0;
}

// The drop-down arrow of `button` pressed, and the first enabled item that `wanted` accepts chosen from the
// menu the toolbar opens. False when no menu opened or it had no such item.
bool ChooseFromMenu(HWND toolbar, int32_t button, const std::function<bool(const MenuItem&)>& wanted) {
    bool opened = false;
    bool chosen = false;
    // The flags are read after SendMessage returns, so they count only a menu the handler answered
    // during that send; nullopt picks nothing.
    const PopupMenuHandler previous =
        SetPopupMenuHandler([&](const PopupMenu& menu, const UiRect&, NativeWindow*) -> std::optional<int32_t> {
            opened = true;
            for (const MenuItem& item : menu.items)
                if (!item.separator && !item.grayed && wanted(item)) {
                    chosen = true;
                    return item.id;
                }
            return std::nullopt;
        });
    NMTOOLBAR notify;
    notify.hdr = {toolbar, 1, TBN_DROPDOWN};
    notify.iItem = button;
    (void)SendMessage(GetParent(toolbar), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&notify));
    // Restored after the send, so later menus again go to the handler that was installed before.
    SetPopupMenuHandler(previous);
    return opened && chosen;
}

bool ChooseId(HWND toolbar, int32_t button, int32_t id) {
    return ChooseFromMenu(toolbar, button, [id](const MenuItem& item) { return item.id == id; });
}

} // namespace

bool RunToolbarCommand(BrowserWindow& window, const std::string& command, std::string& error) {
    const HWND toolbar = ToolbarOf(window);
    if (toolbar == 0) {
        error = "the add-on's toolbar is not in this window (is the add-on library registered?)";
        return false;
    }
    bool done = false;
    if (command == "fill") {
        // Delivered reports only that the parent received the click.
        done = SendMessage(GetParent(toolbar), WM_COMMAND, MAKEWPARAM(kFillButton, 0), static_cast<LPARAM>(toolbar))
                   .Delivered();
    } else if (command == "unlink") {
        done = ChooseId(toolbar, kFillButton, kMenuUnlinkAll);
    } else if (command == "autofill") {
        done = ChooseId(toolbar, kFillButton, kMenuAutoFill);
    } else if (command == "logout") {
        done = ChooseId(toolbar, kProfileButton, kMenuLogout);
    } else if (const auto name = ProfileCommandName(command)) {
        // The menu shows the profile's name in Windows-1252; the command line is UTF-8.
        const std::string text = EscapeMnemonics(Utf8ToAnsi(*name));
        // Only items with ids of 1000 or more are taken as profile entries. The name is escaped so
        // it compares equal to the item's text as the menu holds it.
        done = ChooseFromMenu(toolbar, kProfileButton,
                              [&](const MenuItem& item) { return item.id >= 1000 && item.text == text; });
    } else {
        error = "unknown toolbar command " + command;
        return false;
    }
    // Also covers a fill click that was not delivered.
    if (!done)
        error = "the toolbar offers no " + command + " now";
    return done;
}

std::string ProfileCommand(std::string_view name) {
    return std::string(kProfileCommand) + std::string(name);
}

// The prefix is stripped as-is: "profile:Work" gives "Work", "profile:" gives an empty name, and
// ProfileCommand is its inverse.
std::optional<std::string> ProfileCommandName(std::string_view command) {
    if (!command.starts_with(kProfileCommand))
        return std::nullopt;
    return std::string(command.substr(kProfileCommand.size()));
}

} // namespace ovra
