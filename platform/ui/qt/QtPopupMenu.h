#pragma once
// Pop-up menus on Qt: a QMenu built from the logic's menu, placed under the button and run modally.

#include "platform/ui/PopupMenu.h"

#include <QPoint>

class QMenu;

namespace ovra {

// Fills `target` with the menu's items (each action's data is its id).
void FillQtMenu(QMenu& target, const PopupMenu& menu);
// Places `menu` (already filled) at the left and bottom edges of `exclude`, or above it when the screen has
// no room below.
[[nodiscard]] QPoint MenuPosition(const QMenu& menu, const UiRect& exclude);
// The PopupMenuHandler of the Qt programs.
std::optional<int32_t> TrackQtPopupMenu(const PopupMenu& menu, const UiRect& exclude, NativeWindow* owner);

} // namespace ovra
