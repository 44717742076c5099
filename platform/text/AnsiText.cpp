/*
 * Converts and compares Windows-1252 text. Only bytes 0x80..0x9F map through a table to code
 * points, every other byte being its own code point, and CodePointToAnsi reverses that table by
 * search. Case tables built at compile time drive the case functions and CompareText. Utf8Sequence
 * is the one UTF-8 reader, shared by IsUtf8, EscapeMalformedUtf8 and DecodeUtf8; DecodeUtf8 takes
 * a callback for unwritable code points, '?' in Utf8ToAnsi and a "&#N;" reference in PageToAnsi,
 * and AnsiToPage reads such references back through UnwritableReferenceLength.
 */
#include "platform/text/AnsiText.h"

#include <array>
#include <cstdint>

namespace ovra {
namespace {

// Code points of bytes 0x80..0x9F. The five bytes Windows-1252 leaves undefined map to the C1 control of the
// same number, as the platform's own conversion does, so every byte survives a round trip.
constexpr std::array<char32_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Byte-indexed tables; each starts as the identity and pair() sets both directions, so a byte
// without a case partner maps to itself.
struct CaseTables {
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> upper{};
    constexpr CaseTables() {
        for (int i = 0; i < 256; ++i) {
            lower[i] = static_cast<unsigned char>(i);
            upper[i] = static_cast<unsigned char>(i);
        }
        auto pair = [this](int up, int low) {
            lower[up] = static_cast<unsigned char>(low);
            upper[low] = static_cast<unsigned char>(up);
        };
        for (int c = 'A'; c <= 'Z'; ++c)
            pair(c, c + 32);
        // 0xC0..0xDE pair with 0xE0..0xFE, 32 apart as in ASCII; skipping 0xD7 also leaves 0xF7
        // unpaired.
        for (int c = 0xC0; c <= 0xDE; ++c)
            if (c != 0xD7) // multiplication sign
                pair(c, c + 32);
        // These pairs are 16 apart, not 32, so they are set one by one; the upper case of 0xFF
        // lies in this range.
        pair(0x8A, 0x9A); // S caron
        pair(0x8C, 0x9C); // OE ligature
        pair(0x8E, 0x9E); // Z caron
        pair(0x9F, 0xFF); // Y diaeresis
    }
};
constexpr CaseTables kCase;

// Writes one code point as 1 to 4 bytes by its range: U+00E9 is below 0x800, so it takes two, 0xC3
// (0xC0 | 3) and 0xA9 (0x80 | 0x29).
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

char AnsiLowerChar(char c) {
    return static_cast<char>(kCase.lower[static_cast<unsigned char>(c)]);
}
char AnsiUpperChar(char c) {
    return static_cast<char>(kCase.upper[static_cast<unsigned char>(c)]);
}

std::string AnsiLowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = AnsiLowerChar(c);
    return out;
}

std::string AnsiUpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = AnsiUpperChar(c);
    return out;
}

// Lower-cased bytes compare as unsigned, so bytes above 0x7F sort after ASCII; when one text is a
// prefix of the other, the shorter sorts first, so "ab" against "ABC" gives -1.
int CompareText(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(AnsiLowerChar(a[i]));
        const auto y = static_cast<unsigned char>(AnsiLowerChar(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(std::string_view a, std::string_view b) {
    // Case mapping never changes length, so texts of different sizes are unequal without walking
    // their bytes.
    return a.size() == b.size() && CompareText(a, b) == 0;
}

char32_t AnsiToCodePoint(char c) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes 0xA0..0xFF and all of ASCII are their own code point; only this range needs the table.
    if (b >= 0x80 && b <= 0x9F)
        return kHighControls[b - 0x80];
    return b;
}

char CodePointToAnsi(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    // A linear search of the 32 entries reverses AnsiToCodePoint; a code point found nowhere, such
    // as U+0100, answers '?'.
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == cp)
            return static_cast<char>(0x80 + i);
    return '?';
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    // A quarter extra is reserved because bytes above 0x7F grow to two or three bytes.
    out.reserve(ansi.size() + ansi.size() / 4);
    for (char c : ansi)
        AppendUtf8(out, AnsiToCodePoint(c));
    return out;
}

namespace {

// Where the run of ASCII characters from `from` ends, or the first `stop` in it (with `stop` '\x80', none).
size_t AsciiRunEnd(std::string_view text, size_t from, char stop) {
    while (from < text.size() && static_cast<unsigned char>(text[from]) < 0x80 && text[from] != stop)
        ++from;
    return from;
}

bool Writable(char32_t cp) {
    // '?' itself counts as writable, because CodePointToAnsi answers '?' both for it and for a
    // code point it cannot map.
    return cp == '?' || CodePointToAnsi(cp) != '?';
}

// The length of the well-formed UTF-8 sequence at the start of `text` with its code point in `cp`; 0 when the
// text starts with a malformed one. A longer form than the code point needs (an overlong "/" or NUL), a
// surrogate and a code point past U+10FFFF are malformed too.
std::size_t Utf8Sequence(std::string_view text, char32_t& cp) {
    const auto lead = static_cast<unsigned char>(text[0]);
    // The lead byte's high bits give the number of continuation bytes: 110xxxxx one, 1110xxxx two,
    // 11110xxx three; a lone continuation byte or 0xF8 and above gives -1.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    // The text must not be empty; a sequence running past its end counts as malformed.
    if (extra < 0 || static_cast<std::size_t>(extra) >= text.size())
        return 0;
    // 0x3F >> extra masks the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes.
    cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto cont = static_cast<unsigned char>(text[k]);
        if ((cont & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (cont & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // An overlong form fails the least-value test: 0xC0 0xAF decodes to 0x2F, below 0x80, the
    // least two-byte value.
    if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return static_cast<std::size_t>(extra) + 1;
}

// UTF-8 to Windows-1252; `unwritable` appends what stands for a code point the code page lacks.
template <class Unwritable> std::string DecodeUtf8(std::string_view utf8, Unwritable unwritable) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        // ASCII, most of any page, is the same both ways: it goes across a run at a time.
        const std::size_t ascii = AsciiRunEnd(utf8, i, '\x80');
        out.append(utf8.data() + i, ascii - i);
        // The assignment moves i to the run's end; a text ending in ASCII stops here.
        if ((i = ascii) == utf8.size())
            break;
        char32_t cp = 0;
        const std::size_t length = Utf8Sequence(utf8.substr(i), cp);
        if (length == 0) {
            out += '?';
            ++i;
            continue;
        }
        if (Writable(cp))
            out += CodePointToAnsi(cp);
        else
            unwritable(out, cp);
        i += length;
    }
    return out;
}

} // namespace

// Empty text counts as well-formed.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t length = Utf8Sequence(text.substr(i), cp);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string EscapeMalformedUtf8(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        // Well-formed sequences pass whole; only the failing byte is escaped, so E2 82 followed by
        // 'A' gives "\xe2\x82A".
        if (const std::size_t length = Utf8Sequence(text.substr(i), cp)) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[i++]);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8) {
    return DecodeUtf8(utf8, [](std::string& out, char32_t) { out += '?'; });
}

std::string PageToAnsi(std::string_view utf8) {
    // Each unwritable code point becomes one decimal reference: U+0438 gives "&#1080;".
    return DecodeUtf8(utf8, [](std::string& out, char32_t cp) {
        out += "&#";
        out += std::to_string(static_cast<std::uint32_t>(cp));
        out += ';';
    });
}

std::size_t UnwritableReferenceLength(std::string_view text) {
    if (!text.starts_with("&#"))
        return 0;
    std::uint32_t cp = 0;
    std::size_t i = 2;
    // Seven digits are enough for 1114111; an eighth leaves a digit where ';' must stand, so the
    // text is refused.
    for (; i < text.size() && i < 2 + 7 && text[i] >= '0' && text[i] <= '9'; ++i)
        cp = cp * 10 + static_cast<std::uint32_t>(text[i] - '0');
    // A reference needs at least one digit and a closing ';'; a leading zero is refused, so each
    // code point has one spelling, the one PageToAnsi writes, and "&#01080;" stays ordinary text.
    if (i == 2 || i >= text.size() || text[i] != ';' || text[2] == '0')
        return 0;
    // "&#65;" names a writable character, so it answers 0 and stays ordinary text both ways.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || Writable(cp))
        return 0;
    return i + 1;
}

std::string_view CutToWholeCharacters(std::string_view text, std::size_t limit) {
    if (text.size() <= limit)
        return text;
    constexpr std::size_t kLongestReference = 10; // "&#1114111;"
    // Only a reference starting within 10 bytes before the limit can cross it. Cutting
    // "ab&#1080;c" to 8: the reference at 2 is 7 bytes long and would end at 9, past 8, so "ab" is
    // kept.
    for (std::size_t i = limit > kLongestReference ? limit - kLongestReference : 0; i < limit; ++i)
        if (i + UnwritableReferenceLength(text.substr(i)) > limit)
            return text.substr(0, i);
    return text.substr(0, limit);
}

std::string AnsiToPage(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size() + ansi.size() / 4);
    for (size_t i = 0; i < ansi.size();) {
        // The run stops at '&' as well as at any byte above 0x7F, the only bytes that need work.
        const size_t plain = AsciiRunEnd(ansi, i, '&');
        out.append(ansi.data() + i, plain - i);
        if ((i = plain) == ansi.size())
            break;
        if (const size_t length = UnwritableReferenceLength(ansi.substr(i))) {
            std::uint32_t cp = 0;
            // The digits were checked by UnwritableReferenceLength; they lie between "&#" and the
            // closing ';'.
            for (size_t k = i + 2; k < i + length - 1; ++k)
                cp = cp * 10 + static_cast<std::uint32_t>(ansi[k] - '0');
            AppendUtf8(out, cp);
            i += length;
        } else {
            // A '&' that starts no such reference, or a byte above 0x7F, converts as one
            // Windows-1252 character.
            AppendUtf8(out, AnsiToCodePoint(ansi[i]));
            ++i;
        }
    }
    return out;
}

std::string Trim(std::string_view text) {
    size_t b = 0, e = text.size();
    // Every byte up to 0x20 counts as blank, so tabs, newlines and other control bytes go too;
    // bytes from 0x7F up stay.
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return std::string(text.substr(b, e - b));
}

} // namespace ovra
