/*
 * Computes the banner's gradient bitmap by walking the pixels row by row and, for each of the
 * three colour channels, moving linearly from one colour to the other along the chosen axis.
 */
#include "editor/BannerGradient.h"

namespace ovra {
namespace {

int Channel(ColorValue color, int shift) {
    return static_cast<int>((color >> shift) & 0xFF);
}

} // namespace

std::vector<std::uint8_t> GradientPixels(int width, int height, ColorValue from, ColorValue to,
                                         GradientDirection direction) {
    if (width <= 0 || height <= 0)
        return {};
    // The size is multiplied in size_t, so width times height is not computed in int first.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    const bool vertical = direction == GradientDirection::Vertical;
    const int span = vertical ? height : width;
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int t = vertical ? y : x;
            for (int shift : {16, 8, 0}) { // blue, green, red
                const int c1 = Channel(from, shift);
                const int c2 = Channel(to, shift);
                // t stops at span - 1, so `to` is never quite reached; width 4, c1 0, c2 255 gives
                // 0, 63, 127, 191.
                pixels[at++] = static_cast<std::uint8_t>(c1 - ((c1 - c2) * t) / span);
            }
        }
    }
    return pixels;
}

} // namespace ovra
