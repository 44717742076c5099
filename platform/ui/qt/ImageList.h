#pragma once
// Image lists as the toolbar uses them: equal-sized images cut from a strip, one colour made transparent.

#include <QColor>
#include <QImage>
#include <QPixmap>

#include <vector>

namespace ovra {

using ImageList = std::vector<QPixmap>;

// Cuts `strip` into images `width` pixels wide (a last partial image is dropped); pixels of `transparent`
// become transparent.
[[nodiscard]] ImageList ImageListFromStrip(const QImage& strip, int width, QColor transparent);

// A new 16 x 16 bitmap holding the list's image at `index` drawn at its top-left corner with transparency.
// The pixels the image leaves transparent keep the new bitmap's initial content, all bits zero (transparent);
// an index outside the list draws nothing. The caller owns the bitmap.
[[nodiscard]] QPixmap ImageListToBitmap(const ImageList& images, int index);

} // namespace ovra
