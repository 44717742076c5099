#pragma once
// Hint windows: small borderless windows in the colour of tool tips that show a text beside the cursor (the
// drag hint of a drag, the value hint of a tree). The Qt programs install real ones (platform/ui/qt); without
// them a hint window only measures its text; FakeHintWindows records what tests make of them.

#include "platform/ui/Desktop.h"

#include <functional>
#include <memory>
#include <string_view>

namespace ovra {

// Screen rectangle: left and top inclusive, right and bottom exclusive.
struct HintRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const HintRect&, const HintRect&) = default;
};

class HintWindow {
public:
    virtual ~HintWindow() = default;
    // The background colour (a plain colour value, no system colour index).
    virtual void SetColor(ColorValue color) = 0;
    // The rectangle that `text` (Windows-1252) needs, at (0, 0), no wider than the screen.
    [[nodiscard]] virtual HintRect CalcHintRect(std::string_view text) = 0;
    // Shows the text in that screen rectangle (moving the window when it is shown already).
    virtual void ActivateHint(const HintRect& rect, std::string_view text) = 0;
    // Hides the window.
    virtual void ReleaseHandle() = 0;
};

using HintWindowFactory = std::function<std::unique_ptr<HintWindow>()>;

// A new hint window from the installed factory, hidden.
[[nodiscard]] std::unique_ptr<HintWindow> CreateHintWindow();
// Installs the process-wide factory and returns the previous one (empty restores the measuring-only one).
HintWindowFactory SetHintWindowFactory(HintWindowFactory factory);

} // namespace ovra
