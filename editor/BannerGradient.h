#pragma once
// The banner's colour gradient, computed as the pixels of a 24-bit bitmap.

#include "platform/ui/Desktop.h"

#include <cstdint>
#include <vector>

namespace ovra {

// Pixels of a width x height bitmap, rows top to bottom, three bytes per pixel in the order blue, green, red.
// Each channel runs from `from` to `to`: C1 - ((C1 - C2) * t) / D with t = x and D = width (horizontal) or
// t = y and D = height (vertical), signed, the division cut toward zero.
enum class GradientDirection { Horizontal, Vertical };
[[nodiscard]] std::vector<std::uint8_t> GradientPixels(int width, int height, ColorValue from, ColorValue to,
                                                       GradientDirection direction);

} // namespace ovra
