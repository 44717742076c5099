#include "browser/toolbar/ToolbarQtSide.h"

#include "browser/passgen/TPassGenForm.h"
#include "browser/toolbar/ToolbarDialogs.h"
#include "browser/toolbar/ToolbarIds.h"
#include "core/forms/TAboutBox.h"
#include "platform/com/ComServer.h"
#include "platform/host/ResourceProtocol.h"
#include "platform/ui/qt/ImageList.h"
#include "platform/ui/qt/ImageListRegistry.h"
#include "platform/ui/qt/QtToolbar.h"
#include "platform/ui/qt/QtUi.h"

#include <QApplication>
#include <QImage>

namespace ovra {

using namespace toolbar;

namespace {

// A bitmap strip of this library; empty where the program holds no such resource (a test program).
QImage Strip(std::string_view name) {
    try {
        const std::string bytes = LoadResource(
            {ModulePathOf(reinterpret_cast<const void*>(&InstallToolbarQtSide)), "BITMAP", std::string(name)});
        return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "BMP");
    } catch (const std::exception&) {
        return {};
    }
}

const bool kInstalled = [] {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        InstallToolbarQtSide();
    return true;
}();

} // namespace

void InstallToolbarQtSide() {
    RegisterImageList(kToolbarImages, ImageListFromStrip(Strip(kToolbarImages), kToolbarImageSize, QColor(0, 255, 0)));
    // The menus take single bitmaps, each drawn from the strip's image list.
    const ImageList menuImages = ImageListFromStrip(Strip(kMenuBitmaps), kMenuBitmapSize, Qt::black);
    ImageList bitmaps;
    for (int i = 0; i < 12; ++i)
        bitmaps.push_back(ImageListToBitmap(menuImages, i));
    RegisterImageList(kMenuBitmaps, bitmaps);
    InstallQtToolbars();
    ToolbarDialogs dialogs = CurrentToolbarDialogs();
    dialogs.showAboutBox = [](NativeWindow* owner) { ShowAboutBox(AsWidget(owner)); };
    // One password generator per process, made on first use with the toolbar as its parent.
    dialogs.showPasswordGenerator = [](NativeWindow* owner) { (void)ShowPassGenForm(AsWidget(owner)); };
    SetToolbarDialogs(std::move(dialogs));
}

} // namespace ovra
