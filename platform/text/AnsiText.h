#pragma once
// 8-bit ANSI text (Windows-1252): case mapping, case-insensitive comparison, conversion to and from UTF-8.

#include <string>
#include <string_view>

namespace ovra {

// The system's locale-aware lower and upper casing of single-byte text.
[[nodiscard]] char AnsiLowerChar(char c);
[[nodiscard]] char AnsiUpperChar(char c);
[[nodiscard]] std::string AnsiLowerCase(std::string_view text);
[[nodiscard]] std::string AnsiUpperCase(std::string_view text);

// True when both texts are equal without regard to case (registry, INI and key names).
[[nodiscard]] bool SameText(std::string_view a, std::string_view b);
// <0, 0, >0 like strcmp, comparing the lower-cased forms.
[[nodiscard]] int CompareText(std::string_view a, std::string_view b);

// Conversions at the edges (Qt, the HTML parser). Characters that Windows-1252 cannot hold become '?';
// malformed UTF-8 sequences become '?' too.
[[nodiscard]] std::string AnsiToUtf8(std::string_view ansi);
[[nodiscard]] std::string Utf8ToAnsi(std::string_view utf8);
// The Unicode code point of one Windows-1252 byte, and the byte of a code point ('?' when none).
[[nodiscard]] char32_t AnsiToCodePoint(char c);
[[nodiscard]] char CodePointToAnsi(char32_t cp);

// Removes blanks and control characters at both ends (the platform's Trim).
[[nodiscard]] std::string Trim(std::string_view text);

} // namespace ovra
