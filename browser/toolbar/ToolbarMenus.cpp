/*
 * Builds the toolbar's three popup menus as PopupMenu values that take their item images from the
 * 13-pixel bitmap strip. Fixed texts go through ToolbarText for translation, while profile names
 * only have their mnemonics escaped. Bitmaps are set by item index right after each append, so
 * each index counts the separators and items before it.
 */
#include "browser/toolbar/ToolbarMenus.h"

#include "browser/toolbar/ToolBandTexts.h"
#include "browser/toolbar/ToolbarIds.h"
#include "core/TProfile.h"

namespace ovra {

using namespace toolbar;

namespace {

PopupMenu NewMenu() {
    PopupMenu menu;
    menu.bitmapList = std::string(kMenuBitmaps);
    return menu;
}

void AppendWithBitmap(PopupMenu& menu, int32_t id, std::string_view english, int32_t bitmap) {
    menu.Append(id, ToolbarText(english));
    // The item just appended is the last one, hence size() - 1. It shows the same bitmap whether
    // checked or not.
    menu.SetItemBitmaps(menu.items.size() - 1, bitmap, bitmap);
}

} // namespace

PopupMenu MainMenu() {
    PopupMenu menu = NewMenu();
    AppendWithBitmap(menu, kMenuHelp, "Help", kBitmapHelp);
    menu.AppendSeparator();
    AppendWithBitmap(menu, kMenuHomePage, "Home Page", kBitmapHomePage);
    AppendWithBitmap(menu, kMenuEMail, "E-Mail", kBitmapEMail);
    menu.AppendSeparator();
    AppendWithBitmap(menu, kMenuPasswordGenerator, "Password Generator", kBitmapPasswordGenerator);
    menu.AppendSeparator();
    AppendWithBitmap(menu, kMenuOptions, "Options", kBitmapOptions);
    AppendWithBitmap(menu, kMenuAbout, "About...", kBitmapAbout);
    menu.AppendSeparator();
    AppendWithBitmap(menu, kMenuClose, "Close", kBitmapClose);
    return menu;
}

PopupMenu ProfilesMenu(const std::vector<std::string>& profiles, const std::string& current,
                       const TProfile* windowProfile) {
    PopupMenu menu = NewMenu();
    // With no profiles listed, the menu offers only the Profiles Editor.
    if (profiles.empty()) {
        menu.Append(kMenuProfilesEditor, ToolbarText("Profiles Editor"));
        return menu;
    }
    // Unless the profile is both locked and loaded, Logout is grayed and checked, so it shows the
    // unavailable bitmap set below.
    if (windowProfile && windowProfile->FLocked() && windowProfile->FLoaded())
        menu.Append(kMenuLogout, ToolbarText("Logout") + " - " + EscapeMnemonics(current));
    else
        menu.Append(kMenuLogout, ToolbarText("Logout"), /*grayed=*/true, /*checked=*/true);
    menu.SetItemBitmaps(0, kBitmapLogout, kBitmapLogoutUnavailable);
    menu.AppendSeparator();
    for (size_t i = 0; i < profiles.size(); ++i) {
        // Names are the user's own text: an "&" in one is shown, never taken as a mnemonic.
        menu.Append(kMenuFirstProfile + static_cast<int32_t>(i), EscapeMnemonics(profiles[i]), false,
                    profiles[i] == current);
        // Item i + 2, because Logout is item 0 and the separator is item 1. For example, profile 0
        // is item 2 with id 1000. Only a checked profile shows an image.
        menu.SetItemBitmaps(i + 2, kNoBitmap, kBitmapCheck);
    }
    return menu;
}

PopupMenu FillMenu(bool autoFill) {
    PopupMenu menu = NewMenu();
    menu.Append(kMenuAutoFill, ToolbarText("Auto Fill Forms"), false, autoFill);
    // Auto Fill shows the check bitmap when checked and no image otherwise.
    menu.SetItemBitmaps(0, kNoBitmap, kBitmapCheck);
    AppendWithBitmap(menu, kMenuUnlinkAll, "Unlink all fields", kBitmapUnlink);
    return menu;
}

} // namespace ovra
