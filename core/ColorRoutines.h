#pragma once
// Conversions between colour values (red in the low byte, then green, then blue; a top byte of FF marks a
// system colour whose index is in the low bytes) and the HTML colour text "#RRGGBB" that page styles take.

#include "platform/ui/Desktop.h"

#include <string>
#include <string_view>

namespace ovra {

inline constexpr ColorValue kBlack = 0x000000;
inline constexpr ColorValue kWhite = 0xFFFFFF;

// Black or white, whichever reads better as text on the colour (its top byte is ignored, a system colour is
// not resolved): black when 0.3 red + 0.59 green + 0.11 blue is above 120.
[[nodiscard]] ColorValue ContrastColor(ColorValue color);

// "#RRGGBB" (any number of "#" in front, blanks around it) to a colour value; empty or shorter than six
// digits gives white, characters after the sixth are ignored. Throws std::invalid_argument naming the text
// when one of the six is no hexadecimal digit.
[[nodiscard]] ColorValue HtmlToColor(std::string_view text);

// The colour itself, or for a system colour its current colour.
[[nodiscard]] ColorValue ColorToRGB(ColorValue color);

// A colour value as "#RRGGBB" in upper-case digits; a system colour is first replaced by its current colour.
[[nodiscard]] std::string ColorToHtml(ColorValue color);

} // namespace ovra
