/*
 * Cuts a horizontal strip into equal-width pixmaps with one colour masked out. It also copies one
 * image of a list onto a fresh transparent 16 x 16 bitmap.
 */
#include "platform/ui/qt/ImageList.h"

#include <QBitmap>
#include <QPainter>

namespace ovra {

ImageList ImageListFromStrip(const QImage& strip, int width, QColor transparent) {
    ImageList images;
    // A width of zero or less would never advance `x`, so it yields an empty list.
    if (width <= 0)
        return images;
    // Example: a 50-pixel strip with width 16 gives images at x 0, 16 and 32; the last 2 columns
    // are dropped.
    for (int x = 0; x + width <= strip.width(); x += width) {
        QPixmap image = QPixmap::fromImage(strip.copy(x, 0, width, strip.height()));
        image.setMask(image.createMaskFromColor(transparent, Qt::MaskInColor));
        images.push_back(image);
    }
    return images;
}

QPixmap ImageListToBitmap(const ImageList& images, int index) {
    QPixmap bitmap(16, 16);
    bitmap.fill(Qt::transparent);
    if (index >= 0 && static_cast<size_t>(index) < images.size()) {
        QPainter painter(&bitmap);
        // An image larger than 16 x 16 is clipped to the bitmap.
        painter.drawPixmap(0, 0, images[static_cast<size_t>(index)]);
    }
    return bitmap;
}

} // namespace ovra
