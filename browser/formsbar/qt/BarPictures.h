#pragma once
// The QuickForms bar's pictures, drawn at start: the tree's list (16 x 16: house, grey house, form, grey
// form, page, page with an arrow) and the header's profile pictures (32 x 32: person, grey person, each also
// with a closed and an open padlock).

#include <QPixmap>

#include <vector>

namespace ovra {

[[nodiscard]] std::vector<QPixmap> TreePictures();
[[nodiscard]] std::vector<QPixmap> ProfilePictures();

} // namespace ovra
