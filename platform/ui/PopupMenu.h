#pragma once
// Pop-up menus as the logic builds them: items with ids and texts, separators, grayed and checked items and
// a pair of bitmaps per item (one shown without a check mark, one with it), tracked under a button. The Qt
// programs install the Qt menus; tests install FakePopupMenus. Without either, a menu is not shown and
// nothing is chosen (a process without a display).

#include "platform/ui/NativeWindow.h"
#include "platform/ui/ToolbarControl.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

inline constexpr int32_t kNoBitmap = -1;

struct MenuItem {
    int32_t id = 0;
    std::string text; // Windows-1252; "&" marks a mnemonic, "&&" shows one "&"
    bool separator = false;
    bool grayed = false;
    bool checked = false;
    int32_t bitmapUnchecked = kNoBitmap; // index into the menu's bitmap list
    int32_t bitmapChecked = kNoBitmap;
};

struct PopupMenu {
    std::vector<MenuItem> items;
    std::string bitmapList; // the registered image list the bitmap indexes name

    MenuItem& Append(int32_t id, std::string_view text, bool grayed = false, bool checked = false);
    void AppendSeparator();
    // Sets the bitmaps of the item at `position`; false when there is no item there.
    bool SetItemBitmaps(size_t position, int32_t unchecked, int32_t checked);
};

// Shows the menu at the left and bottom edges of `exclude` (above it when there is no room below), owned
// by `owner`, and answers the id of the item chosen; none when the menu was closed without a choice.
using PopupMenuHandler =
    std::function<std::optional<int32_t>(const PopupMenu& menu, const UiRect& exclude, NativeWindow* owner)>;
std::optional<int32_t> TrackPopupMenu(const PopupMenu& menu, const UiRect& exclude, NativeWindow* owner);
// Installs the process-wide handler and returns the previous one (empty: menus are not shown).
PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler);

} // namespace ovra
