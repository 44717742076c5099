#include "platform/host/CharsetPrescan.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace ovra {

namespace {

constexpr std::size_t kPrescanBytes = 1024;

constexpr bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

struct Attribute {
    std::string name;
    std::string value;
};

// Running out of bytes anywhere ends the prescan without an answer.
struct OutOfBytes {};

// A cursor over the bytes the prescan may look at.
class Scanner {
public:
    explicit Scanner(std::string_view bytes) : m_bytes(bytes.substr(0, kPrescanBytes)) {}

    [[nodiscard]] bool AtEnd() const { return m_at >= m_bytes.size(); }
    [[nodiscard]] char Byte() const {
        if (AtEnd())
            throw OutOfBytes{};
        return m_bytes[m_at];
    }
    void Advance(std::size_t count = 1) { m_at += count; }

    // True when the bytes at the cursor are `text`, letters without regard to case.
    [[nodiscard]] bool At(std::string_view text) const {
        if (m_bytes.size() - std::min(m_at, m_bytes.size()) < text.size())
            return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (AsciiLower(m_bytes[m_at + i]) != text[i])
                return false;
        }
        return true;
    }

    // The byte `offset` bytes on, or NUL past the end.
    [[nodiscard]] char Peek(std::size_t offset) const {
        return m_at + offset < m_bytes.size() ? m_bytes[m_at + offset] : '\0';
    }

    // Moves the cursor onto the last byte of the next `text` that starts `from` bytes on or later.
    void SkipTo(std::string_view text, std::size_t from) {
        const auto found = m_bytes.find(text, m_at + from);
        if (found == std::string_view::npos)
            throw OutOfBytes{};
        m_at = found + text.size() - 1;
    }

    // The standard's "get an attribute": nullopt at the ">" that ends the tag.
    std::optional<Attribute> NextAttribute() {
        while (IsAsciiWhitespace(Byte()) || Byte() == '/')
            Advance();
        if (Byte() == '>')
            return std::nullopt;
        Attribute attribute;
        for (;; Advance()) {
            const char c = Byte();
            if (c == '=' && !attribute.name.empty()) {
                Advance();
                return ValueOf(std::move(attribute));
            }
            if (IsAsciiWhitespace(c))
                break;
            if (c == '/' || c == '>')
                return attribute;
            attribute.name += AsciiLower(c);
        }
        while (IsAsciiWhitespace(Byte()))
            Advance();
        if (Byte() != '=')
            return attribute;
        Advance();
        return ValueOf(std::move(attribute));
    }

private:
    Attribute ValueOf(Attribute attribute) {
        while (IsAsciiWhitespace(Byte()))
            Advance();
        const char first = Byte();
        if (first == '"' || first == '\'') {
            for (Advance(); Byte() != first; Advance())
                attribute.value += AsciiLower(Byte());
            Advance();
            return attribute;
        }
        if (first == '>')
            return attribute;
        for (; !IsAsciiWhitespace(Byte()) && Byte() != '>'; Advance())
            attribute.value += AsciiLower(Byte());
        return attribute;
    }

    std::string_view m_bytes;
    std::size_t m_at = 0;
};

// The encoding named by the "charset=" part of a Content-Type pragma ("text/html; charset=koi8-r"), or nullptr.
// `content` is in lower case, as the prescan reads attribute values.
const TextEncoding* EncodingFromContentType(std::string_view content) {
    for (std::size_t from = 0;;) {
        const std::size_t at = content.find("charset", from);
        if (at == std::string_view::npos)
            return nullptr;
        std::size_t i = at + 7;
        while (i < content.size() && IsAsciiWhitespace(content[i]))
            ++i;
        if (i >= content.size() || content[i] != '=') {
            from = i; // "charset" without "=" after it: look further on
            continue;
        }
        ++i;
        while (i < content.size() && IsAsciiWhitespace(content[i]))
            ++i;
        if (i >= content.size())
            return nullptr;
        if (content[i] == '"' || content[i] == '\'') {
            const auto close = content.find(content[i], i + 1);
            if (close == std::string_view::npos)
                return nullptr;
            return EncodingForLabel(content.substr(i + 1, close - i - 1));
        }
        std::size_t end = i;
        while (end < content.size() && !IsAsciiWhitespace(content[end]) && content[end] != ';')
            ++end;
        return EncodingForLabel(content.substr(i, end - i));
    }
}

// The attributes of a <meta> element decide: a charset attribute, or a Content-Type pragma with a content
// attribute that names a charset.
const TextEncoding* MetaEncoding(Scanner& scanner) {
    std::vector<std::string> seen;
    bool gotPragma = false;
    std::optional<bool> needPragma;
    const TextEncoding* charset = nullptr;
    while (const auto attribute = scanner.NextAttribute()) {
        if (std::find(seen.begin(), seen.end(), attribute->name) != seen.end())
            continue;
        seen.push_back(attribute->name);
        if (attribute->name == "http-equiv") {
            gotPragma = gotPragma || attribute->value == "content-type";
        } else if (attribute->name == "content") {
            if (const TextEncoding* named = EncodingFromContentType(attribute->value); named && !charset) {
                charset = named;
                needPragma = true;
            }
        } else if (attribute->name == "charset") {
            charset = EncodingForLabel(attribute->value);
            needPragma = false;
        }
    }
    if (!needPragma || (*needPragma && !gotPragma) || !charset)
        return nullptr;
    if (IsUtf16(*charset))
        return &Utf8Encoding();
    if (charset->decoder == TextEncoding::Decoder::UserDefined)
        return &Windows1252Encoding();
    return charset;
}

const TextEncoding* Prescan(Scanner& scanner) {
    for (; !scanner.AtEnd(); scanner.Advance()) {
        if (scanner.At("<!--")) {
            scanner.SkipTo("-->", 2); // "<!-->" is a whole comment
        } else if (scanner.At("<meta") && (IsAsciiWhitespace(scanner.Peek(5)) || scanner.Peek(5) == '/')) {
            scanner.Advance(5);
            if (const TextEncoding* declared = MetaEncoding(scanner))
                return declared;
        } else if ((scanner.At("<") && IsAsciiLetter(scanner.Peek(1))) ||
                   (scanner.At("</") && IsAsciiLetter(scanner.Peek(2)))) {
            while (!IsAsciiWhitespace(scanner.Byte()) && scanner.Byte() != '>')
                scanner.Advance();
            while (scanner.NextAttribute()) {
            }
        } else if (scanner.At("<!") || scanner.At("</") || scanner.At("<?")) {
            scanner.SkipTo(">", 1);
        }
    }
    return nullptr;
}

} // namespace

const TextEncoding* PrescanForEncoding(std::string_view bytes) {
    Scanner scanner(bytes);
    try {
        return Prescan(scanner);
    } catch (const OutOfBytes&) {
        return nullptr;
    }
}

} // namespace ovra
