/*
 * Converts between packed colour values and "#RRGGBB" text. Parsing trims the text, strips '#' and
 * reads three hex pairs, while formatting resolves system colours first. ContrastColor weighs the
 * three bytes by brightness.
 */
#include "core/ColorRoutines.h"

#include "platform/text/AnsiText.h"
#include "platform/text/HexDigit.h"

#include <cstdio>
#include <stdexcept>

namespace ovra {
namespace {

int HexDigit(char c, std::string_view text) {
    if (const int value = HexDigitValue(c); value >= 0)
        return value;
    throw std::invalid_argument("'" + std::string(text) + "' is not a valid HTML colour");
}

int HexByte(std::string_view digits, size_t at, std::string_view text) {
    return HexDigit(digits[at], text) * 16 + HexDigit(digits[at + 1], text);
}

} // namespace

ColorValue ContrastColor(ColorValue color) {
    const double red = color & 0xFF;
    const double green = (color >> 8) & 0xFF;
    const double blue = (color >> 16) & 0xFF;
    // Example: pure red 0x0000FF scores 0.3 × 255 = 76.5, not above 120, so white; yellow 0x00FFFF
    // scores 226.95, so black.
    return 0.3 * red + 0.59 * green + 0.11 * blue > 120 ? kBlack : kWhite;
}

ColorValue HtmlToColor(std::string_view text) {
    std::string digits = Trim(text);
    if (!digits.empty() && digits.front() == '#')
        std::erase(digits, '#');
    if (digits.size() < 6)
        return kWhite;
    // Digits 0–1 are red, 2–3 green and 4–5 blue; the exception quotes the original, untrimmed
    // text.
    return RGB(HexByte(digits, 0, text), HexByte(digits, 2, text), HexByte(digits, 4, text));
}

ColorValue ColorToRGB(ColorValue color) {
    // For a system colour, the low 24 bits are the index passed to GetSysColor.
    return (color >> 24) == 0xFF ? GetSysColor(static_cast<int>(color & 0xFFFFFF)) : color;
}

std::string ColorToHtml(ColorValue color) {
    color = ColorToRGB(color);
    char buf[8];
    // Bytes are printed red first, the reverse of their order in the value: 0x336699 gives
    // "#996633".
    std::snprintf(buf, sizeof buf, "#%.2X%.2X%.2X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return buf;
}

} // namespace ovra
