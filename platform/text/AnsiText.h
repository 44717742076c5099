#pragma once
// 8-bit ANSI text (Windows-1252): case mapping, case-insensitive comparison, conversion to and from UTF-8.

#include <cstddef>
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
// True when the text is well-formed UTF-8 throughout.
[[nodiscard]] bool IsUtf8(std::string_view text);
// The text for a message: its well-formed UTF-8 as it stands, each byte of a malformed sequence as "\xNN".
[[nodiscard]] std::string EscapeMalformedUtf8(std::string_view text);

// Text crossing between a page (UTF-8) and the system's Windows-1252 text. A character that Windows-1252
// cannot write becomes the numeric character reference "&#N;" (N its decimal code point), as a browser sends
// it from a Windows-1252 form, so that names and values keep their identity ("имя" and "фио" stay apart);
// AnsiToPage turns such references back into the characters. A reference to a character that Windows-1252
// can write is ordinary text and stays as it is both ways. Malformed UTF-8 sequences become '?'.
[[nodiscard]] std::string PageToAnsi(std::string_view utf8);
[[nodiscard]] std::string AnsiToPage(std::string_view ansi);
// The length of the reference "&#N;" at the start of `text` when it stands for a character that
// Windows-1252 cannot write (one that PageToAnsi wrote), else 0.
[[nodiscard]] std::size_t UnwritableReferenceLength(std::string_view text);
// `text` cut to at most `limit` bytes, and further to the start of such a reference that the cut would split,
// so that what is left still spells whole characters.
[[nodiscard]] std::string_view CutToWholeCharacters(std::string_view text, std::size_t limit);
// The Unicode code point of one Windows-1252 byte, and the byte of a code point ('?' when none).
[[nodiscard]] char32_t AnsiToCodePoint(char c);
[[nodiscard]] char CodePointToAnsi(char32_t cp);

// Removes blanks and control characters at both ends (the platform's Trim).
[[nodiscard]] std::string Trim(std::string_view text);

} // namespace ovra
