#pragma once
// The character encodings that pages are decoded in, by the names and labels that browsers know them by
// (the Encoding Standard's list), each with the name under which the C library's converter (iconv) decodes it.

#include <string_view>

namespace ovra {

struct TextEncoding {
    enum class Decoder {
        Utf8,        // the page model's own UTF-8 reading
        Windows1252, // the system's own text: the bytes as they are
        Iconv,       // the C library's converter, under `iconvName`
        Replacement, // a stateful encoding browsers refuse (ISO-2022-KR and kin): one U+FFFD for the whole text
        UserDefined, // x-user-defined: bytes 0x80-0xFF are U+F780-U+F7FF
    };
    std::string_view name; // the Encoding Standard's name, "windows-1251"
    Decoder decoder;
    const char* iconvName; // for Decoder::Iconv, "CP1251"
};

// The encoding a label names ("latin1", " Windows-1251 ", "x-sjis"): leading and trailing ASCII whitespace
// and ASCII case do not count. nullptr for a label browsers do not know (UTF-7 and the like included).
[[nodiscard]] const TextEncoding* EncodingForLabel(std::string_view label);

// ASCII whitespace as HTML and the Encoding Standard count it: tab, line feed, form feed, carriage return, space.
[[nodiscard]] constexpr bool IsAsciiWhitespace(char c) {
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

// `c` in lower case when it is an ASCII capital, else as it is: labels and the markup that names them are
// ASCII, and a byte of a multi-byte character must not change.
[[nodiscard]] constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

[[nodiscard]] const TextEncoding& Utf8Encoding();
[[nodiscard]] const TextEncoding& Windows1252Encoding();
[[nodiscard]] bool IsUtf16(const TextEncoding& encoding);

} // namespace ovra
