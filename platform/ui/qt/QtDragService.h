#pragma once
// The drag loop on Qt: a QDrag carrying the data object's text, with the drop source's hint as its picture.

#include "platform/ui/DragDrop.h"

namespace ovra {

[[nodiscard]] std::shared_ptr<DragService> CreateQtDragService();

} // namespace ovra
