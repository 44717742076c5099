#pragma once
// The hint window on Qt: a borderless tool-tip window showing plain text.

#include "platform/ui/HintWindow.h"

#include <QPixmap>

namespace ovra {

// A new Qt hint window (what the Qt programs install as the hint-window factory).
[[nodiscard]] std::unique_ptr<HintWindow> CreateQtHintWindow();

// How many times a hint window was shown in the process so far.
[[nodiscard]] unsigned long long HintActivations();

// The picture of the hint window shown last, when it was shown after `activations` (a count taken earlier)
// and is still shown; that window is then hidden. The Qt drag loop draws the drop source's hint as its drag
// picture this way instead of a window of its own. Null otherwise.
[[nodiscard]] QPixmap TakeShownHintPicture(unsigned long long activations);

} // namespace ovra
