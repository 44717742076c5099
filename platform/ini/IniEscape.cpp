/*
 * Escapes names and values as "%" plus two hex digits taken from one table, and undoes that. The
 * same table drives both directions, so any code in it is both written and read back.
 */
#include "platform/ini/IniEscape.h"

#include <array>
#include <optional>

namespace ovra::ini {
namespace {

struct Escape {
    char plain;
    std::string_view code; // the two hex digits after "%"
};
constexpr std::array<Escape, 7> kEscapes{{
    {'\r', "0D"},
    {'\n', "0A"},
    {']', "5D"},
    {'=', "3D"},
    {'[', "5B"},
    {';', "3B"},
    {'%', "25"},
}};

// The character that the escape starting at text[pos] (a "%") stands for, if it is one.
std::optional<char> EscapeAt(std::string_view text, size_t pos) {
    // An escape needs the "%" and two more characters; a "%" at the end, or one character before
    // it, is no escape.
    if (text.size() - pos < 3)
        return std::nullopt;
    const std::string_view code = text.substr(pos + 1, 2);
    for (const Escape& e : kEscapes)
        if (e.code == code)
            return e.plain;
    return std::nullopt;
}

std::string_view CodeOf(char c) {
    for (const Escape& e : kEscapes)
        if (e.plain == c)
            return e.code;
    return {};
}

enum class Part { Name, Value };

std::string EscapeText(std::string_view text, Part part) {
    std::string out;
    out.reserve(text.size());
    // The flag stays true over leading blanks and tabs, so in "  [x" the "[" is still escaped,
    // giving "  %5Bx".
    bool leading = true; // only blanks so far: a "[" here would start a section header
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A "%" is escaped only when it would otherwise read back as an escape: the value "50%3D"
        // is written "50%253D" and read back unchanged, while "100%" stays as it is.
        bool escape = c == '\r' || c == '\n' || (c == '%' && EscapeAt(text, i));
        if (part == Part::Name)
            escape = escape || c == ']' || c == '=' || (leading && c == '[') || (i == 0 && c == ';');
        leading = leading && (c == ' ' || c == '\t');
        if (escape) {
            out += '%';
            out += CodeOf(c);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::string EscapeName(std::string_view name) {
    return EscapeText(name, Part::Name);
}

std::string EscapeValue(std::string_view value) {
    return EscapeText(value, Part::Value);
}

std::string Unescape(std::string_view text) {
    if (text.find('%') == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (const auto plain = EscapeAt(text, i)) {
                out += *plain;
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace ovra::ini
