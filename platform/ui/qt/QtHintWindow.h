#pragma once
// The hint window on Qt: a borderless tool-tip window showing plain text.

#include "platform/ui/HintWindow.h"

#include <QPixmap>

namespace ovra {

// A new Qt hint window (what the Qt programs install as the hint-window factory).
[[nodiscard]] std::unique_ptr<HintWindow> CreateQtHintWindow();

// The picture of the hint window shown last when it is still shown, which is then hidden: the Qt drag loop
// draws the drag hint as its drag picture instead of a window of its own. Null when no hint is shown.
[[nodiscard]] QPixmap TakeShownHintPicture();

} // namespace ovra
