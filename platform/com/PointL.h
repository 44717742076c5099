#pragma once
// POINTL: a point in screen or window coordinates, as the platform's interfaces pass it.

#include <cstdint>

namespace ovra {

struct POINTL {
    int32_t x = 0;
    int32_t y = 0;
};

} // namespace ovra
