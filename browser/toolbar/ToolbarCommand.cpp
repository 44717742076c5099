/*
 * Dispatches the toolbar's WM_COMMAND and WM_NOTIFY messages on the form that the ToolbarCall
 * object gives. A command id is looked up in the fixed kCommands table and its function is run.
 * Ids from kMenuFirstProfile upward that match no entry choose a profile by index into the form's
 * profile list. A drop-down notification builds the button's menu from the ToolbarMenus functions,
 * tracks it under the button and sends the choice to the toolbar window as WM_COMMAND, so a menu
 * item comes back through the same table. Tool tips get the translated button names, and an
 * exception from either path goes to ShowToolbarMessage.
 */
#include "browser/toolbar/ToolbarCommand.h"

#include "browser/server/OvraClassIds.h"
#include "browser/toolbar/TToolBandForm.h"
#include "browser/toolbar/ToolBandTexts.h"
#include "browser/toolbar/ToolbarBars.h"
#include "browser/toolbar/ToolbarDialogs.h"
#include "browser/toolbar/ToolbarIds.h"
#include "browser/toolbar/ToolbarMenus.h"
#include "core/Notify.h"
#include "core/OvraConst.h"
#include "core/ProfileStore.h"
#include "core/Settings.h"
#include "core/SystemRoutines.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"
#include "core/browseraccess/BrowserAccess.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/window/Window.h"

#include <array>
#include <exception>
#include <optional>

namespace ovra {

using namespace toolbar;

namespace {

void Navigate(TToolBandForm& form, const std::string& address) {
    NavigateTo(form.Browser.Get(), address);
}

// Keeps the path up to and including its last '/'. For example, "a/b/run.exe" gives "a/b/", and a
// path with no '/' gives an empty folder.
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// One entry of the dispatch table: a command id and a function run on the form. The lambdas in the
// table capture nothing, so each one converts to this plain function pointer.
struct Command {
    int32_t id;
    void (*run)(TToolBandForm& form);
};

// Every command of the toolbar's buttons and menus; the profiles of the profiles menu come after them.
constexpr std::array kCommands{
    Command{kButtonMain, [](TToolBandForm& f) { Navigate(f, std::string(OvraConst::HomePage)); }},
    Command{kButtonProfile, [](TToolBandForm&) { RunProfilesEditor(); }},
    Command{kButtonFill, [](TToolBandForm& f) { (void)f.FillForm(true, true, ""); }},
    // A bar found shown is hidden; otherwise it is shown.
    Command{kButtonLinking,
            [](TToolBandForm& f) { ShowBrowserBar(f.Browser.Get(), CLSID_LinkingBar, !LinksBarShown(f)); }},
    Command{kButtonQuickForms,
            [](TToolBandForm& f) { ShowBrowserBar(f.Browser.Get(), CLSID_QuickFormsBar, !FormsBarShown(f)); }},
    Command{kMenuHelp, [](TToolBandForm& f) { Navigate(f, std::string(OvraConst::HomePage) + "manual.php"); }},
    Command{kMenuHomePage, [](TToolBandForm& f) { Navigate(f, std::string(OvraConst::HomePage)); }},
    Command{kMenuEMail,
            [](TToolBandForm& f) {
                ExecFile(ToolbarOwner(&f), "open", std::string(OvraConst::SupportMail), "", "", kShowNormal);
            }},
    Command{kMenuPasswordGenerator,
            [](TToolBandForm& f) {
                // The hook is empty until something installs it with SetToolbarDialogs; while it
                // is empty the command does nothing.
                if (const auto show = CurrentToolbarDialogs().showPasswordGenerator)
                    show(ToolbarOwner(&f));
            }},
    Command{kMenuOptions,
            [](TToolBandForm&) {
                // The program's path comes from the common settings section. It is opened with no
                // owner window and is given the folder part of its path from FolderOf.
                const std::string path = RegReadString("Options", kSectionCommon);
                ExecFile(nullptr, "open", path, "", FolderOf(path), kShowNormal);
            }},
    Command{kMenuAbout,
            [](TToolBandForm& f) {
                if (const auto show = CurrentToolbarDialogs().showAboutBox)
                    show(ToolbarOwner(&f));
            }},
    // The browser hides the tool band, which closes both bars.
    Command{kMenuClose, [](TToolBandForm& f) { ShowBrowserBar(f.Browser.Get(), CLASS_ToolBand, false); }},
    Command{kMenuProfilesEditor, [](TToolBandForm&) { RunProfilesEditor(); }},
    // Every window, this one included, drops the cached password and clears its profile.
    Command{kMenuLogout,
            [](TToolBandForm& f) {
                // With no profile on this thread, the notification carries an empty name.
                // ProfileChanged in each receiver then drops that name's cached password and
                // clears its profile.
                const TProfile* profile = ThreadProfile();
                NotifyProfileChanged(f.ToolbarWnd, profile ? profile->FName() : std::string(), kLockedPasswordState);
            }},
    // The check mark shows exactly 1, so any other stored value turns it on.
    Command{kMenuAutoFill,
            [](TToolBandForm&) {
                // For example, a stored 1 writes 0, while a stored 0 or 2 writes 1.
                RegWriteInteger("AutoFill", RegReadInteger("AutoFill", kSectionCommon) == 1 ? 0 : 1, kSectionCommon);
            }},
    Command{kMenuUnlinkAll, [](TToolBandForm& f) { (void)f.FillForm(true, false, ""); }},
};

// Stores profile `index` of the form's list as the current profile and prepares it in the current
// window's context. When that context has no profile yet, an empty TProfile is made there first.
void ChooseProfile(TToolBandForm& form, int32_t index) {
    // The id comes from a menu built from an earlier list: a name is taken only while the list still has it.
    if (index < 0 || static_cast<size_t>(index) >= form.Profiles.size())
        return;
    const std::string name = form.Profiles[static_cast<size_t>(index)];
    RegWriteString("CurrentProfile", name, kSectionCommon);
    WindowContext& window = CurrentWindowContext();
    if (!window.Profile())
        window.SetProfile(std::make_unique<TProfile>());
    window.Profile()->PrepareProfile(name);
}

// Tool tips show the translated button names. Separators (id 0) and any other id get an empty
// text.
std::string ToolTipText(uintptr_t id) {
    switch (id) {
    case kButtonMain:
        return ToolbarText(OvraConst::ApplicationTitle);
    case kButtonProfile:
        return ToolbarText("Profiles");
    case kButtonFill:
        return ToolbarText("Fill Form");
    case kButtonLinking:
        return ToolbarText("Linking");
    case kButtonQuickForms:
        return ToolbarText("Quick Forms");
    default:
        return {};
    }
}

// Builds the menu for a drop-down button. The profiles menu marks the stored current profile and
// bases Logout on the thread's profile. The fill menu checks Auto Fill only when the stored value
// is exactly 1. Any other button has no menu.
std::optional<PopupMenu> MenuOf(const TToolBandForm& form, int32_t button) {
    switch (button) {
    case kButtonMain:
        return MainMenu();
    case kButtonProfile:
        return ProfilesMenu(form.Profiles, RegReadString("CurrentProfile", kSectionCommon), ThreadProfile());
    case kButtonFill:
        return FillMenu(RegReadInteger("AutoFill", kSectionCommon) == 1);
    default:
        return std::nullopt;
    }
}

// Nothing opens without a toolbar control, a menu for the button, or the button's screen
// rectangle.
void DropDown(TToolBandForm& form, int32_t button) {
    const ToolbarControl* control = form.Control();
    const auto menu = MenuOf(form, button);
    if (!control || !menu)
        return;
    const auto rect = control->GetScreenRect(button);
    if (!rect)
        return;
    const HWND toolbar = form.ToolbarWnd;
    // The menu belongs to the toolbar window: its choice comes back as the toolbar's WM_COMMAND, which the
    // toolbar hands on to its parent like a button's.
    if (const auto chosen = TrackPopupMenu(*menu, *rect, control->Window()))
        (void)SendMessage(toolbar, WM_COMMAND, static_cast<WPARAM>(static_cast<uint16_t>(*chosen)), 0);
}

} // namespace

void ToolbarCommand(WPARAM wParam) {
    // The ToolbarCall is held for the whole handler; its Form() may be null, and then the message
    // is dropped.
    const ToolbarCall call;
    TToolBandForm* form = call.Form();
    if (!form)
        return;
    // Only the low word is the id. For example, wParam 0x000103E9 gives 0x3E9 = 1001, which is
    // profile 1 of the profiles menu.
    const auto id = static_cast<int32_t>(wParam & 0xFFFF);
    try {
        for (const Command& command : kCommands)
            if (command.id == id) {
                command.run(*form);
                return;
            }
        // Every table id is below kMenuFirstProfile, so only unmatched ids at or above it reach
        // ChooseProfile. Smaller unmatched ids do nothing.
        if (id >= kMenuFirstProfile)
            ChooseProfile(*form, id - kMenuFirstProfile);
    } catch (const std::exception& failure) {
        // A failing command is reported in the error box rather than escaping the message handler.
        ShowToolbarMessage(form, failure.what(), MsgIcon::Error);
    }
}

void ToolbarNotify(NMHDR* header) {
    const ToolbarCall call;
    TToolBandForm* form = call.Form();
    if (!form || !header)
        return;
    try {
        if (header->code == TBN_DROPDOWN) {
            // Only a drop-down from this form's own toolbar opens a menu.
            if (header->hwndFrom == form->ToolbarWnd)
                DropDown(*form, reinterpret_cast<NMTOOLBAR*>(header)->iItem);
        } else if (header->code == TTN_GETDISPINFOA || header->code == TTN_GETDISPINFOW) {
            // ANSI and wide requests get the same text. idFrom is the button id, as EventsFor in
            // ToolbarWindow.cpp fills it.
            reinterpret_cast<NMTTDISPINFO*>(header)->text = ToolTipText(header->idFrom);
        }
    } catch (const std::exception& failure) {
        ShowToolbarMessage(form, failure.what(), MsgIcon::Error);
    }
}

} // namespace ovra
