#pragma once
// Image lists by name: the toolbar control and the pop-up menus take the name of a list from the logic and
// find its images here. A library registers its lists when it first needs them.

#include "platform/ui/qt/ImageList.h"

#include <string>
#include <string_view>

namespace ovra {

// Registers (or replaces) the list of that name.
void RegisterImageList(std::string_view name, ImageList images);
// The list of that name; an empty list when none is registered.
[[nodiscard]] ImageList FindImageList(std::string_view name);
// The image at `index` of the named list; a null pixmap for a missing list or index.
[[nodiscard]] QPixmap ImageOf(std::string_view name, int index);

} // namespace ovra
