#pragma once
// The word delimiters: the 23 characters that separate words wherever page text, labels or rule phrases
// are cut into words. Every other character, control characters and those above 127 included, is text.

#include <string_view>

namespace ovra {

inline constexpr std::string_view kWordDelimiters = " !\"#&'*,-./:;<=>?[\\]{|}";

[[nodiscard]] constexpr bool IsWordDelimiter(char c) {
    return kWordDelimiters.find(c) != std::string_view::npos;
}

} // namespace ovra
