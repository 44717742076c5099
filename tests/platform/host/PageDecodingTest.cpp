/*
 * Table-driven tests of DecodePage. Each case gives raw bytes, the server's charset label, the
 * page kind and the exact text expected, with its reason printed on a mismatch. The three groups
 * cover which encoding is chosen, the meta prescan, and how legacy encodings decode.
 */
#include "platform/host/PageDecoding.h"

#include <gtest/gtest.h>

#include <vector>

namespace ovra {
namespace {

struct Case {
    std::string bytes;
    std::string transport; // the charset the server named
    PageKind kind;
    std::string text; // what the page model reads: Windows-1252 with "&#N;" for other characters
    // Printed with a failing case to identify it.
    const char* why;
};

// EXPECT rather than ASSERT, so every case runs and each failure reports its own reason.
void ExpectDecoded(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(DecodePage(c.bytes, c.transport, c.kind), c.text) << c.why;
}

// Short aliases that keep each case on few lines.
constexpr auto kHtml = PageKind::Markup;
constexpr auto kText = PageKind::PlainText;

// "\xB3" is "ł" in ISO-8859-2 and "³" in Windows-1252: which of the two the page model gets shows which
// encoding was chosen.
TEST(PageDecodingTest, TheEncodingIsChosenAsBrowsersChooseIt) {
    const std::string latin2 = "<meta charset=iso-8859-2>\xB3";
    // Together these fix the order: a byte order mark beats the server's label, the label beats
    // the markup, and the markup beats UTF-8 sniffing, with windows-1252 last. Plain text skips
    // the markup step.
    ExpectDecoded({
        {latin2, "", kHtml, "<meta charset=iso-8859-2>&#322;", "the markup declares it"},
        {"\xEF\xBB\xBF" + latin2, "windows-1251", kHtml, "<meta charset=iso-8859-2>?", "a byte order mark comes first"},
        {std::string("\xFF\xFE<\0p\0>\0\x1F\x04", 10), "", kHtml, "<p>&#1055;", "UTF-16 by its byte order mark"},
        {"<meta charset=koi8-r>\xF0", "windows-1251", kHtml, "<meta charset=koi8-r>&#1088;",
         "the server before the markup"},
        {"<p>\xF0", " Windows-1251 ", kText, "<p>&#1088;", "the server's label without regard to case and blanks"},
        {"<p>\xF0", "utf-7", kHtml, "<p>\xF0", "a label browsers do not know counts as none"},
        {latin2, "", kText, latin2, "plain text declares nothing in markup"},
        {"<p>caf\xC3\xA9 \xE2\x82\xAC", "", kHtml, "<p>caf\xE9 \x80", "undeclared valid UTF-8 is UTF-8"},
        {"<p>caf\xE9", "", kHtml, "<p>caf\xE9", "the fallback is windows-1252"},
        {"<meta charset=iso-8859-1>\x80", "", kHtml, "<meta charset=iso-8859-1>\x80", "ISO-8859-1 is windows-1252"},
    });
}

// The HTML standard's prescan: only a real <meta> element within the first 1024 bytes counts.
TEST(PageDecodingTest, ThePrescanFindsOnlyARealMetaInTheFirstBytes) {
    ExpectDecoded({
        {"<META HTTP-EQUIV='Content-Type' CONTENT='text/html; Charset = \"ISO-8859-2\"'>\xB3", "", kHtml,
         "<META HTTP-EQUIV='Content-Type' CONTENT='text/html; Charset = \"ISO-8859-2\"'>&#322;", "the pragma"},
        {"<meta content='text/html; charset=iso-8859-2'>\xB3", "", kHtml,
         "<meta content='text/html; charset=iso-8859-2'>\xB3", "content without the pragma"},
        {"<!-- <meta charset=iso-8859-2> -->\xB3", "", kHtml, "<!-- <meta charset=iso-8859-2> -->\xB3", "in a comment"},
        {"<!--><meta charset=iso-8859-2>\xB3", "", kHtml, "<!--><meta charset=iso-8859-2>&#322;", "after \"<!-->\""},
        {"<p title=\"<meta charset=iso-8859-2>\">\xB3", "", kHtml, "<p title=\"<meta charset=iso-8859-2>\">\xB3",
         "in another tag's attribute"},
        {"<meta charset=ru><meta charset=iso-8859-2>\xB3", "", kHtml,
         "<meta charset=ru><meta charset=iso-8859-2>&#322;", "an unknown label is passed over"},
        {"<meta charset=utf-16>\xD0\x9F", "", kHtml, "<meta charset=utf-16>&#1055;", "UTF-16 declared is UTF-8"},
        {std::string(1000, ' ') + "<meta charset=iso-8859-2>\xB3", "", kHtml,
         std::string(1000, ' ') + "<meta charset=iso-8859-2>\xB3", "past the first 1024 bytes"},
        {"<meta charset=iso-8859-2", "", kHtml, "<meta charset=iso-8859-2", "the bytes end in the tag"},
    });
}

// The C library's converters decode as browsers do, with U+FFFD for what the encoding cannot decode.
TEST(PageDecodingTest, LegacyEncodingsDecodeAsInBrowsers) {
    // One undecodable byte and one cut-off character each become U+FFFD (65533). A refused
    // encoding turns the whole page into a single U+FFFD, and x-user-defined maps 0x80 to 63360
    // unless it was only declared in markup.
    ExpectDecoded({
        {"<meta charset=windows-1251>\xCF\xE0\xF0\xEE\xEB\xFC", "", kHtml,
         "<meta charset=windows-1251>&#1055;&#1072;&#1088;&#1086;&#1083;&#1100;", "Cyrillic"},
        {"<p>Has\xB3o \xE9", "iso-8859-2", kHtml, "<p>Has&#322;o \xE9", "Latin-2 keeps what Windows-1252 holds"},
        {"<p>\xE1\xF9\xEC\xE1", "iso-8859-7", kHtml, "<p>&#945;&#969;&#956;&#945;", "Greek"},
        {"<p>\\\x83\x70", "shift_jis", kHtml, "<p>\\&#12497;", "Shift_JIS as code page 932: 0x5C is a backslash"},
        {"<p>\x81\x41", "euc-kr", kHtml, "<p>&#44034;", "EUC-KR with code page 949's extra syllables"},
        {"<p>\x81\x30\x81\x30", "gb2312", kHtml, "<p>&#128;", "GBK labels read as GB18030"},
        {"<p>\xA0!\x83", "shift_jis", kHtml, "<p>&#65533;!&#65533;", "a bad byte, and a character cut off"},
        {"<p>abc", "iso-2022-kr", kHtml, "&#65533;", "an encoding browsers refuse"},
        {"<p>\x80", "x-user-defined", kHtml, "<p>&#63360;", "x-user-defined"},
        {"<meta charset=x-user-defined>\x80", "", kHtml, "<meta charset=x-user-defined>\x80",
         "x-user-defined declared is windows-1252"},
    });
}

} // namespace
} // namespace ovra
