#pragma once
// The pictures of Profiles' windows, drawn at run time: the image list of the tree and the commands, the
// lock and unlock pictures of the lock button, and the name dialog's banner.

#include "editor/ProfilesEditor.h"

#include <QIcon>
#include <QPixmap>

namespace ovra {

// The image list: 0 the root, 1/2 a profile selected/not, 3/4 locked, 5/6 locked and opened, then 7 new,
// 9 delete, 11 copy, 13 rename, 15 lock (each 16 x 16).
[[nodiscard]] QPixmap ImageListPicture(int index);
// A tree node's icon: its image, and the selected image when selected.
[[nodiscard]] QIcon NodeIcon(NodeImage image);
// The lock button's picture: the closed lock for a locked profile, else the open one.
[[nodiscard]] QPixmap LockPicture(bool locked);
// The banner of the main window: from red at the left to the button face at the right.
[[nodiscard]] QPixmap GradientPicture(QSize size);
// The name dialog's banner: the product's gradient with its name.
[[nodiscard]] QPixmap BannerPicture(QSize size);

} // namespace ovra
