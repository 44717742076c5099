#pragma once
// The QuickForms bar's pictures, drawn at start: the tree's list (16 x 16: house, grey house, form, grey
// form, page, page with an arrow) and the header's profile pictures (32 x 32: person, grey person, each also
// with a closed and an open padlock) and the menu's list (22 pictures of 16 x 16, of which the commands show
// those named below).

#include <QPixmap>

#include <vector>

namespace ovra {

inline constexpr int kMenuCollapse = 6;     // a closed folder
inline constexpr int kMenuExpand = 7;       // an open folder
inline constexpr int kMenuClose = 10;       // a cross in a circle
inline constexpr int kMenuGoto = 15;        // a green arrow
inline constexpr int kMenuDelete = 16;      // a red cross
inline constexpr int kMenuRename = 17;      // a text cursor
inline constexpr int kMenuPrint = 19;       // a printer
inline constexpr int kMenuRepairIcon = 20;  // a house
inline constexpr int kMenuResetRating = 21; // two arrows

[[nodiscard]] std::vector<QPixmap> TreePictures();
[[nodiscard]] std::vector<QPixmap> MenuPictures();
[[nodiscard]] std::vector<QPixmap> ProfilePictures();

} // namespace ovra
