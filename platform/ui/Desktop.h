#pragma once
// What the logic asks of the desktop: the system colours (by their Windows index, for example 24 for the
// tool-tip background) and the screen's logical density. The Qt programs install the desktop of their
// QApplication (platform/ui/qt); without one, the classic Windows colours and 96 pixels per inch answer.

#include <cstdint>
#include <memory>

namespace ovra {

// Colour value: red in the low byte, then green, then blue.
using ColorValue = std::uint32_t;

[[nodiscard]] constexpr ColorValue RGB(int r, int g, int b) {
    return static_cast<ColorValue>(r & 0xFF) | (static_cast<ColorValue>(g & 0xFF) << 8) |
           (static_cast<ColorValue>(b & 0xFF) << 16);
}

// The system colour index of the tool-tip background.
inline constexpr int kColorInfoBk = 24;

class Desktop {
public:
    virtual ~Desktop() = default;
    // The current colour for a system colour index; an unknown index gives black.
    [[nodiscard]] virtual ColorValue SystemColor(int index) const = 0;
    // Logical pixels per inch of the screen in the horizontal direction.
    [[nodiscard]] virtual int LogicalDpiX() const = 0;
};

// The classic Windows colour of an index (black for an unknown one): the answer without a desktop, and what a
// desktop falls back to for indexes it has no colour for.
[[nodiscard]] ColorValue ClassicSysColor(int index);

[[nodiscard]] ColorValue GetSysColor(int index);
[[nodiscard]] int ScreenPixelsPerInchX();

// Installs the process-wide desktop and returns the previous one (null restores the classic answers).
std::shared_ptr<Desktop> SetDesktop(std::shared_ptr<Desktop> desktop);

} // namespace ovra
