/*
 * Loads the Linking bar's two image strips from compiled-in Qt resources, each once on first use,
 * and cuts them into square images with magenta as the transparent colour. The resource is
 * registered again before each load.
 */
#include "browser/linkbar/LinksImages.h"

#include <QImage>

// Q_INIT_RESOURCE names a function outside any namespace.
static void RegisterLinkBarResources() {
    Q_INIT_RESOURCE(LinkBar);
}

namespace ovra {
namespace {

ImageList LoadStrip(const char* name, int size) {
    RegisterLinkBarResources();
    return ImageListFromStrip(QImage(QString(":/ovra/linkbar/") + name), size, Qt::magenta);
}

} // namespace

const ImageList& LinksTreeImages() {
    static const ImageList images = LoadStrip("LinksTree.xpm", 16);
    return images;
}

const ImageList& ProfileStateImages() {
    static const ImageList images = LoadStrip("ProfileState.xpm", 32);
    return images;
}

} // namespace ovra
