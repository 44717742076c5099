/*
 * Formats GUIDs as braced upper-case text and hashes them for unordered containers.
 */
#include "platform/com/Guid.h"

#include <cstdio>

namespace ovra {

std::string GuidToString(const GUID& g) {
    // 38 characters plus the terminating null.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

size_t GuidHash::operator()(const GUID& g) const noexcept {
    uint64_t h = (uint64_t{g.Data1} << 32) ^ (uint64_t{g.Data2} << 16) ^ g.Data3;
    // Each Data4 byte is mixed in by a multiply and an xor.
    for (uint8_t b : g.Data4)
        h = h * 1099511628211ull ^ b;
    return static_cast<size_t>(h);
}

} // namespace ovra
