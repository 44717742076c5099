/*
 * Builds a QMenu from a PopupMenu, places it below or above an excluded rectangle and runs it
 * modally. FillQtMenu stores each item's id in its action's data, and TrackQtPopupMenu reads that
 * id back from the action exec returns; when nothing is chosen, it returns nullopt.
 */
#include "platform/ui/qt/QtPopupMenu.h"

#include "platform/ui/qt/ImageListRegistry.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/QtUi.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace ovra {

void FillQtMenu(QMenu& target, const PopupMenu& menu) {
    for (const MenuItem& item : menu.items) {
        if (item.separator) {
            target.addSeparator();
            continue;
        }
        QAction* action = target.addAction(ToQString(item.text));
        action->setData(item.id);
        action->setEnabled(!item.grayed);
        // The bitmap of the item's state stands in for the check mark; without one the style's mark shows.
        const int bitmap = item.checked ? item.bitmapChecked : item.bitmapUnchecked;
        const QPixmap image = bitmap == kNoBitmap ? QPixmap() : ImageOf(menu.bitmapList, bitmap);
        if (!image.isNull()) {
            action->setIcon(QIcon(image));
            action->setIconVisibleInMenu(true);
        } else if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

QPoint MenuPosition(const QMenu& menu, const UiRect& exclude) {
    const QPoint below(exclude.left, exclude.bottom);
    const QScreen* screen = QGuiApplication::screenAt(below);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const int height = menu.sizeHint().height();
    // availableGeometry().bottom() is inclusive, hence the +1. On a 1080-high screen at y 0, a
    // 300-high menu placed below y 900 overflows (1200 > 1080), so it moves to top − 300 if that
    // is at least 0; otherwise it stays below.
    if (screen && below.y() + height > screen->availableGeometry().bottom() + 1 &&
        exclude.top - height >= screen->availableGeometry().top())
        return QPoint(exclude.left, exclude.top - height);
    return below;
}

std::optional<int32_t> TrackQtPopupMenu(const PopupMenu& menu, const UiRect& exclude, NativeWindow* owner) {
    // The menu lives on the stack, is parented to the owner's widget and is destroyed when the
    // function returns.
    QMenu qmenu(AsWidget(owner));
    FillQtMenu(qmenu, menu);
    const QAction* chosen = qmenu.exec(MenuPosition(qmenu, exclude));
    if (!chosen)
        return std::nullopt;
    return chosen->data().toInt();
}

} // namespace ovra
