#pragma once
// Reads JSON text in one pass, straight into the caller's values: no document of values is made on the way,
// which for a page's snapshot (megabytes of text) costs more than the reading. Texts come out in UTF-8, as
// QString::toStdString writes them. Text that is not JSON throws JsonReader::Malformed.

#include <QStringView>

#include <stdexcept>
#include <string>

namespace ovra::live {

class JsonReader {
public:
    struct Malformed : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    explicit JsonReader(QStringView text) : m_text(text) {}

    // The next character after blanks; 0 at the end of the text.
    [[nodiscard]] char16_t Peek();
    [[nodiscard]] bool AtEnd() { return Peek() == 0; }
    // A string where it stands in the text, checked but not yet decoded: many are only ever copied.
    struct StringToken {
        qsizetype from = 0;   // after the opening quote
        qsizetype length = 0; // up to the closing quote
        bool plain = true;    // ASCII without escapes: the text as it stands
    };
    [[nodiscard]] StringToken StringAt();
    [[nodiscard]] std::string Decode(const StringToken& token) const;
    [[nodiscard]] std::string String() { return Decode(StringAt()); }
    [[nodiscard]] double Number();
    // true, false or null: whether it was true.
    bool Literal();
    void Skip();

    // An object: `member(name)` reads or skips the value of each member.
    template <class Member> void Object(Member member) {
        Expect(u'{');
        Nest(1);
        if (Take(u'}'))
            return Nest(-1);
        do {
            if (Peek() != u'"')
                throw Malformed("JSON: a member's name expected");
            const std::string name = String();
            Expect(u':');
            member(name);
        } while (Take(u','));
        Expect(u'}');
        Nest(-1);
    }

    // An array: `item()` reads or skips each value.
    template <class Item> void Array(Item item) {
        Expect(u'[');
        Nest(1);
        if (Take(u']'))
            return Nest(-1);
        do
            item();
        while (Take(u','));
        Expect(u']');
        Nest(-1);
    }

private:
    // Arrays and objects in one another: deeper than this is refused rather than read on the stack (Qt's
    // JSON reading refuses the same depth).
    static constexpr int kMaxDepth = 1024;

    bool Take(char16_t c);
    void Expect(char16_t c);
    void Nest(int step);

    QStringView m_text;
    qsizetype m_at = 0;
    int m_depth = 0;
};

} // namespace ovra::live
