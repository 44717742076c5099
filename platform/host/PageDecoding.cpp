#include "platform/host/PageDecoding.h"

#include "platform/host/CharsetPrescan.h"
#include "platform/host/TextEncoding.h"
#include "platform/text/AnsiText.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

namespace ovra {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD"; // U+FFFD

// UTF-8 that holds a character beyond ASCII: a page text that must be UTF-8 rather than Windows-1252.
bool IsValidUtf8WithMultibyte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) &&
           IsUtf8(text);
}

// The encoding a byte order mark at the start gives, with the mark's length.
std::pair<const TextEncoding*, std::size_t> ByteOrderMark(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return {&Utf8Encoding(), 3};
    if (bytes.starts_with("\xFE\xFF"))
        return {EncodingForLabel("utf-16be"), 2};
    if (bytes.starts_with("\xFF\xFE"))
        return {EncodingForLabel("utf-16le"), 2};
    return {nullptr, 0};
}

// The bytes in UTF-8 through the C library's converter; nullopt when it has no converter of that name.
std::optional<std::string> ConvertToUtf8(std::string_view bytes, const char* from) {
    const iconv_t opened = iconv_open("UTF-8", from);
    if (opened == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    const std::unique_ptr<void, int (*)(iconv_t)> converter(opened, &iconv_close);
    std::string out;
    out.reserve(bytes.size() * 2);
    char* in = const_cast<char*>(bytes.data()); // iconv's signature; it only reads the input
    std::size_t inLeft = bytes.size();
    char chunk[16 * 1024];
    for (;;) {
        const bool flushing = inLeft == 0; // the converter returns to its initial shift state
        char* at = chunk;
        std::size_t room = sizeof chunk;
        const std::size_t done = iconv(opened, flushing ? nullptr : &in, &inLeft, &at, &room);
        out.append(chunk, static_cast<std::size_t>(at - chunk));
        if (done != static_cast<std::size_t>(-1)) {
            if (flushing)
                break;
            continue;
        }
        if (errno == E2BIG)
            continue;
        if (flushing)
            break;
        // A byte that starts no character of the encoding becomes U+FFFD and decoding goes on after it; a
        // character cut off by the end of the page becomes U+FFFD and ends it.
        out += kReplacementUtf8;
        if (errno == EILSEQ) {
            ++in;
            --inLeft;
        } else {
            inLeft = 0;
        }
    }
    return out;
}

std::string UserDefinedToAnsi(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else
            out += "&#" + std::to_string(0xF700 + b) + ";";
    }
    return out;
}

} // namespace

std::string DecodePage(std::string bytes, std::string_view transportCharset, PageKind kind) {
    auto [encoding, mark] = ByteOrderMark(bytes);
    if (!encoding && !transportCharset.empty())
        encoding = EncodingForLabel(transportCharset);
    if (!encoding && kind == PageKind::Markup)
        encoding = PrescanForEncoding(bytes);
    if (!encoding)
        encoding = IsValidUtf8WithMultibyte(bytes) ? &Utf8Encoding() : &Windows1252Encoding();

    const std::string_view text = std::string_view(bytes).substr(mark);
    switch (encoding->decoder) {
    case TextEncoding::Decoder::Utf8:
        // ASCII is written alike in UTF-8 and the system's text: such a page is taken as it is, as cheaply as an
        // undeclared one.
        if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return mark ? std::string(text) : bytes;
        return PageToAnsi(text);
    case TextEncoding::Decoder::Windows1252:
        return bytes;
    case TextEncoding::Decoder::Iconv:
        // A converter missing from the C library leaves the page in the fallback encoding.
        if (const auto utf8 = ConvertToUtf8(text, encoding->iconvName))
            return PageToAnsi(*utf8);
        return bytes;
    case TextEncoding::Decoder::Replacement:
        return text.empty() ? std::string() : PageToAnsi(kReplacementUtf8);
    case TextEncoding::Decoder::UserDefined:
        return UserDefinedToAnsi(text);
    }
    return bytes;
}

} // namespace ovra
