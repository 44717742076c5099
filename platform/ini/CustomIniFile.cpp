#include "platform/ini/IniFile.h"

#include "platform/text/AnsiText.h"

#include <algorithm>
#include <charconv>

namespace ovra {
namespace {

// The platform's integer conversion: optional leading blanks and sign, then decimal digits, or hexadecimal
// after "$" or "0x"; nothing may follow, and the number must fit 32 bits.
bool ParseInteger(std::string_view text, int& out) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    text.remove_prefix(first);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with('$')) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return false;
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    if (negative)
        value = -value;
    // Hexadecimal may spell a negative number in 32 bits ("$FFFFFFFF" is -1), as the platform's does.
    if (base == 16 && value > INT32_MAX && value <= UINT32_MAX)
        value -= 0x100000000LL;
    if (value < INT32_MIN || value > INT32_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}

} // namespace

int CustomIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    int value = 0;
    return ParseInteger(ReadString(section, key, ""), value) ? value : def;
}

bool CustomIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void CustomIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void CustomIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

bool CustomIniFile::SectionExists(std::string_view section) const {
    // As the platform's: a section counts only when it holds a key.
    return !ReadSection(section).empty();
}

bool CustomIniFile::ValueExists(std::string_view section, std::string_view key) const {
    const auto keys = ReadSection(section);
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return SameText(k, key); });
}

} // namespace ovra
