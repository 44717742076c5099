/*
 * Reads JSON through one cursor, m_at, over a borrowed QStringView, and a depth count, m_depth,
 * that every reading step shares. Peek moves the cursor past blanks, so Take, Expect, Number and
 * Literal all start on a real character. StringAt only checks a string and records where it lies;
 * Decode turns that span into UTF-8 later, and a plain span is copied without unescaping. Skip
 * reads any value and discards it, going back into Object and Array for nested values, which pass
 * through Nest so that the depth is bounded.
 */
#include "platform/host/qt/JsonReader.h"

#include <QString>

#include <charconv>

namespace ovra::live {

namespace {

bool IsHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsNumberCharacter(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u'.' || c == u'e' || c == u'E';
}

} // namespace

// Peek really moves m_at forward over blanks rather than only looking, which is why Number and
// Literal call it before they read m_text[m_at] directly.
char16_t JsonReader::Peek() {
    while (m_at < m_text.size()) {
        const char16_t c = m_text[m_at].unicode();
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return c;
        ++m_at;
    }
    return 0;
}

bool JsonReader::Take(char16_t c) {
    if (Peek() != c)
        return false;
    ++m_at;
    return true;
}

void JsonReader::Expect(char16_t c) {
    if (!Take(c))
        throw Malformed("JSON: '" + std::string(1, static_cast<char>(c)) + "' expected");
}

JsonReader::StringToken JsonReader::StringAt() {
    Expect(u'"');
    // The token starts out plain and loses that on the first character of 0x80 or above, or on the
    // first backslash. With the text "ab" and its opening quote at 0, from is 1, the closing quote
    // is at 3, length is 2 and m_at ends at 4.
    StringToken token{m_at, 0, true};
    const char16_t* text = m_text.utf16();
    for (; m_at < m_text.size(); ++m_at) {
        const char16_t c = text[m_at];
        if (c == u'"') {
            token.length = m_at++ - token.from;
            return token;
        }
        if (c < 0x20)
            throw Malformed("JSON: a control character in a string");
        if (c >= 0x80)
            token.plain = false;
        if (c != u'\\')
            continue;
        token.plain = false;
        // A backslash as the last character of the text breaks out to the "without its end" error.
        if (++m_at >= m_text.size())
            break;
        const char16_t escape = text[m_at];
        if (escape == u'u') {
            // m_at is on the 'u', so its four digits are at m_at+1 to m_at+4. Moving on by 4
            // leaves m_at on the last digit, and the loop's ++m_at then steps past it.
            bool hex = m_at + 4 < m_text.size();
            for (qsizetype k = 1; hex && k <= 4; ++k)
                hex = IsHexDigit(text[m_at + k]);
            if (!hex)
                throw Malformed("JSON: a \\u escape that is not four hexadecimal digits");
            m_at += 4;
        } else if (!QStringView(u"\"\\/bfnrt").contains(QChar(escape))) {
            throw Malformed("JSON: an unknown escape in a string");
        }
    }
    throw Malformed("JSON: a string without its end");
}

std::string JsonReader::Decode(const StringToken& token) const {
    const QStringView raw = m_text.sliced(token.from, token.length);
    if (token.plain) {
        std::string ascii(static_cast<size_t>(raw.size()), '\0');
        for (qsizetype i = 0; i < raw.size(); ++i)
            ascii[static_cast<size_t>(i)] = static_cast<char>(raw[i].unicode());
        return ascii;
    }
    QString text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != u'\\') {
            text += c;
            continue;
        }
        // raw[++i] stays inside the span because StringAt has already checked that every backslash
        // has a known escape after it.
        switch (const char16_t escape = raw[++i].unicode()) {
        case u'b':
            text += u'\b';
            break;
        case u'f':
            text += u'\f';
            break;
        case u'n':
            text += u'\n';
            break;
        case u'r':
            text += u'\r';
            break;
        case u't':
            text += u'\t';
            break;
        case u'u':
            text += QChar(raw.sliced(i + 1, 4).toUShort(nullptr, 16));
            i += 4;
            break;
        default:
            text += QChar(escape); // " \ /
        }
    }
    return text.toStdString();
}

double JsonReader::Number() {
    (void)Peek();
    const qsizetype start = m_at;
    // Collects any run of sign, digit, dot and exponent characters without checking their order.
    // from_chars then decides whether the run is a number.
    while (m_at < m_text.size() && IsNumberCharacter(m_text[m_at].unicode()))
        ++m_at;
    const QStringView token = m_text.sliced(start, m_at - start);
    // Whole numbers of a few digits, nearly all of a snapshot's, are added up as they are read.
    const bool negative = token.startsWith(u'-');
    // The fast path covers tokens under 16 characters made only of digits, which stay exact in a
    // double. For "-42", i starts at 1, whole becomes 4 and then 42, i reaches 3, the size, and
    // -42 is returned.
    if (token.size() > (negative ? 1 : 0) && token.size() < 16) {
        double whole = 0;
        qsizetype i = negative ? 1 : 0;
        for (; i < token.size() && token[i] >= u'0' && token[i] <= u'9'; ++i)
            whole = whole * 10 + (token[i].unicode() - u'0');
        if (i == token.size())
            return negative ? -whole : whole;
    }
    std::string ascii;
    for (const QChar c : token)
        ascii += static_cast<char>(c.unicode());
    double number = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), number);
    // An empty run, as at a letter or at the end of the text, throws, as do runs that from_chars
    // rejects or does not read to the end, such as "+1" or "1e".
    if (ascii.empty() || error != std::errc() || end != ascii.data() + ascii.size())
        throw Malformed("JSON: a number expected");
    return number;
}

bool JsonReader::Literal() {
    (void)Peek();
    for (const QStringView word : {u"true", u"false", u"null"}) {
        if (m_text.sliced(m_at).startsWith(word)) {
            m_at += word.size();
            // null and false both answer false: the caller cannot tell them apart from the result.
            return word == u"true";
        }
    }
    throw Malformed("JSON: a value expected");
}

void JsonReader::Nest(int step) {
    // Object and Array step +1 before reading their contents and -1 after, so only a step inward
    // can pass kMaxDepth.
    m_depth += step;
    if (m_depth > kMaxDepth)
        throw Malformed("JSON: nested too deeply");
}

void JsonReader::Skip() {
    switch (Peek()) {
    case u'{':
        Object([this](const std::string&) { Skip(); });
        break;
    case u'[':
        Array([this] { Skip(); });
        break;
    case u'"':
        (void)String();
        break;
    case u't':
    case u'f':
    case u'n':
        (void)Literal();
        break;
    // Anything that is not a brace, bracket, quote or literal letter goes to Number, which throws
    // on it. The end of the text, where Peek answers 0, throws "a number expected".
    default:
        (void)Number();
    }
}

} // namespace ovra::live
