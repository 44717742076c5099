// Site names, page addresses, tag texts and the list look-ups of the quick-form keys.

#include "core/PageKeys.h"
#include "core/WordDelimiters.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ovra;

namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

TEST(PageKeysTest, GetSiteName) {
    const TextCase cases[] = {
        {"ftp://www.example.com:8080/a/b", "example.com"},
        {"ftp://example.com/", "example.com"},
        {"example.com/path", "example.com"},
        {"  ftp://a.example.org/  ", "a.example.org"},
        {"file:///C:/forms/test.htm", "_"},
        {"x file://y", "_"},
        {"about:blank", "about"},
        {"ftp://WWW.Example.com/", "WWW.Example.com"},
        {"ftp://a.example/www.b/c", "b"},
        {"", ""},
        {" \t\r\n", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(GetSiteName(c.input), c.expected) << '"' << c.input << '"';
}

TEST(PageKeysTest, TrimURL) {
    const TextCase cases[] = {
        {"ftp://example.com/", "ftp://example.com"},
        {"ftp://example.com//", "ftp://example.com/"},
        {"ftp://example.com/dir/index.php?x=1#top", "ftp://example.com/dir"},
        {"ftp://example.com/dir/?q=1", "ftp://example.com/dir"},
        {"ftp://example.com:8080/a/", "ftp://example.com:8080/a"},
        {"ftp://example.com/reindex.php", "ftp://example.com/r"},
        {"ftp://example.com/Index.html", "ftp://example.com/Index.html"},
        {"ftp://www.example.com/", "ftp://example.com"},
        {"ftp://example.org/shop/index.html?id=3", "ftp://example.org/shop"},
        {"index.html", ""},
        {"ftp://e.com/a#b?c", "ftp://e.com/a"},
        {" ftp://e.com/ ", " ftp://e.com/ "}, // not trimmed first
        {"", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(TrimURL(c.input), c.expected) << '"' << c.input << '"';
}

TEST(PageKeysTest, FirstTagText) {
    const TextCase cases[] = {
        {"<form action=x>Name</form>", "form action=x"},
        {"ab>cd<gh>ijkl<", "abgh"},
        {"a b>text", "a b"},
        {"plain", "plain"},
        {"", ""},
        {"<FORM name=f action=/cgi/go method=post><INPUT name=action></FORM>",
         "FORM name=f action=/cgi/go method=post"},
        {"a>x<:>y<bcd>", "a:bcd"}, // too-short runs are joined to the text that follows
        {"<<<", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(FirstTagText(c.input), c.expected) << '"' << c.input << '"';
}

TEST(PageKeysTest, ActionFromTagText) {
    const TextCase cases[] = {
        {"FORM action='/x' method=post", "/x"},
        {"FORM action=\"x y\" method=post", "x y"},
        {"FORM action=/x method=post", "/x"},
        {"FORM action=/X", "/X"},
        {"FORM action =  /x", "/x"},
        {"FORM name=actionform", ""},
        {"FORM action", ""},
        {"FORM method=post", ""},
        {"FORM action='/x", ""},
        {"FORM action=", ""},
        {"FORM ACTION=/x", ""}, // the word is looked for in lower case only
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(ActionFromTagText(c.input), c.expected) << '"' << c.input << '"';
}

TEST(PageKeysTest, IndexOfSubstrAndLastPos) {
    const std::vector<std::string> lines = {"first", "xABCx", "abc"};
    EXPECT_EQ(IndexOfSubstr(&lines, "abc", false), 2);
    EXPECT_EQ(IndexOfSubstr(&lines, "abc", true), 1);
    EXPECT_EQ(IndexOfSubstr(&lines, "\xe9", true), -1);
    EXPECT_EQ(IndexOfSubstr(nullptr, "abc", true), -1);
    EXPECT_EQ(IndexOfSubstr(&lines, "", false), -1);
    const std::vector<std::string> accented = {"caf\xc9"};
    EXPECT_EQ(IndexOfSubstr(&accented, "CAF\xe9", true), 0); // ANSI upper-casing, not ASCII only

    EXPECT_EQ(LastPos("/", "ftp://a/b/c"), 10);
    EXPECT_EQ(LastPos(".", "name"), 0);
    EXPECT_EQ(LastPos(".", "a.b.c"), 4);
    EXPECT_EQ(LastPos("/", ""), 0);
}

TEST(PageKeysTest, DelimiterSetHasExactlyTheTwentyThreeCharacters) {
    int count = 0;
    for (int c = 0; c < 256; ++c)
        count += IsWordDelimiter(static_cast<char>(c)) ? 1 : 0;
    EXPECT_EQ(count, 23);
    for (char c : std::string_view(" !\"#&'*,-./:;<=>?[\\]{|}"))
        EXPECT_TRUE(IsWordDelimiter(c)) << c;
    for (char c : std::string_view("$%()+@^_`~\t\x7f\xa0\xe9"
                                   "aZ09"))
        EXPECT_FALSE(IsWordDelimiter(c)) << c;
}

} // namespace
