/*
 * Builds popup menus item by item and passes them to one process-wide handler kept behind a mutex.
 * Without a handler, TrackPopupMenu shows nothing and returns no choice.
 */
#include "platform/ui/PopupMenu.h"

#include <mutex>

namespace ovra {
namespace {

std::mutex g_handlerMutex;
PopupMenuHandler g_handler;

} // namespace

MenuItem& PopupMenu::Append(int32_t id, std::string_view text, bool grayed, bool checked) {
    // The returned reference points into the items vector, so it becomes invalid on the next
    // Append or AppendSeparator.
    MenuItem& item = items.emplace_back();
    item.id = id;
    item.text = text;
    item.grayed = grayed;
    item.checked = checked;
    return item;
}

void PopupMenu::AppendSeparator() {
    // A separator keeps id 0, empty text and no bitmaps.
    items.emplace_back().separator = true;
}

bool PopupMenu::SetItemBitmaps(size_t position, int32_t unchecked, int32_t checked) {
    // Positions count separators too, because they are stored in the same items list.
    if (position >= items.size())
        return false;
    items[position].bitmapUnchecked = unchecked;
    items[position].bitmapChecked = checked;
    return true;
}

std::optional<int32_t> TrackPopupMenu(const PopupMenu& menu, const UiRect& exclude, NativeWindow* owner) {
    PopupMenuHandler handler;
    {
        std::lock_guard lock(g_handlerMutex);
        handler = g_handler;
    }
    if (!handler)
        return std::nullopt;
    return handler(menu, exclude, owner);
}

PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler) {
    std::lock_guard lock(g_handlerMutex);
    std::swap(g_handler, handler);
    return handler;
}

} // namespace ovra
