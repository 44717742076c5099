#pragma once
// GUIDs (class, interface and event ids) and their registry text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".

#include "platform/text/HexDigit.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ovra {

struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    std::array<uint8_t, 8> Data4{};

    friend constexpr bool operator==(const GUID&, const GUID&) = default;
    friend constexpr auto operator<=>(const GUID&, const GUID&) = default;
};
using IID = GUID;
using CLSID = GUID;

inline constexpr GUID GUID_NULL{};

namespace detail {
// Reads `digits` hex digits at `pos`; false when one is not a hex digit.
constexpr bool ReadHex(std::string_view text, size_t pos, size_t digits, uint64_t& out) {
    out = 0;
    for (size_t i = 0; i < digits; ++i) {
        const int d = HexDigitValue(text[pos + i]);
        if (d < 0)
            return false;
        out = out * 16 + static_cast<uint64_t>(d);
    }
    return true;
}
} // namespace detail

// Parses the registry form: exactly 38 characters, braces, dashes at their places, hex digits of either case.
// nullopt for anything else (no blanks, no missing braces).
constexpr std::optional<GUID> GuidFromString(std::string_view text) {
    if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return std::nullopt;
    GUID g;
    uint64_t v = 0;
    if (!detail::ReadHex(text, 1, 8, v))
        return std::nullopt;
    g.Data1 = static_cast<uint32_t>(v);
    if (!detail::ReadHex(text, 10, 4, v))
        return std::nullopt;
    g.Data2 = static_cast<uint16_t>(v);
    if (!detail::ReadHex(text, 15, 4, v))
        return std::nullopt;
    g.Data3 = static_cast<uint16_t>(v);
    constexpr size_t kBytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (size_t i = 0; i < 8; ++i) {
        if (!detail::ReadHex(text, kBytePos[i], 2, v))
            return std::nullopt;
        g.Data4[i] = static_cast<uint8_t>(v);
    }
    return g;
}

// A GUID written in the source: a malformed text fails to compile.
consteval GUID MakeGuid(std::string_view text) {
    const auto g = GuidFromString(text);
    if (!g)
        throw std::invalid_argument("malformed GUID literal");
    return *g;
}

// The registry form with upper-case hex digits, in braces.
[[nodiscard]] std::string GuidToString(const GUID& guid);

struct GuidHash {
    size_t operator()(const GUID& g) const noexcept;
};

} // namespace ovra
