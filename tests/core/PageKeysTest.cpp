// Site names, page addresses, tag texts and the list look-ups of the quick-form keys.

#include "core/PageKeys.h"
#include "core/WordDelimiters.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ovra;

namespace {

// Pairs an input with the exact text the function under test must return; each table below is
// checked entry by entry.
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
        {"FILE:///home/a.htm", "_"},
        {"about:blank", "about"},
        {"ftp://WWW.Example.com/", "WWW.Example.com"},
        {"ftp://a.example/www.b/c", "a.example"}, // the prefix counts only at the start of the host
        {"", ""},
        {" \t\r\n", ""},
    };
    // The input is printed in quotes on failure so that the whitespace-only and empty cases can be
    // told apart.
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
        {"ftp://example.com/reindex.php", "ftp://example.com/reindex.php"}, // only a page named "index."
        {"ftp://example.com/index.d/page", "ftp://example.com/index.d/page"},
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

// Addresses that a hostile page can be given: each keeps its own host, so it never reads the stored
// logins of the site it names in its user information, path, query or host labels.
TEST(PageKeysTest, HostileAddressesKeepTheirOwnHost) {
    // Each address is checked through both GetSiteName and TrimURL, because both must take the
    // host from the authority part alone.
    struct Case {
        const char* address;
        const char* site;
        const char* page;
    };
    const Case cases[] = {
        {"http://bank.test@index.localhost:8765/steal.html", "index.localhost",
         "http://index.localhost:8765/steal.html"},
        {"http://evil.example/www.bank.com/login", "evil.example", "http://evil.example/www.bank.com/login"},
        {"http://evil.example/p?www.bank.com", "evil.example", "http://evil.example/p"},
        {"http://evil.example/?x=file://", "evil.example", "http://evil.example"},
        {"https://bank.cwww.om/login", "bank.cwww.om", "https://bank.cwww.om/login"},
        {"http://index.evil.example/", "index.evil.example", "http://index.evil.example"},
        {"http://bank.test:1@evil.example/", "evil.example", "http://evil.example"},
        {"http://evil.example\\@bank.test/", "evil.example", "http://evil.example\\@bank.test"},
        {"http://[::1]:8080/www.bank.test", "[::1]", "http://[::1]:8080/www.bank.test"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetSiteName(c.address), c.site) << c.address;
        EXPECT_EQ(TrimURL(c.address), c.page) << c.address;
    }
}

// Text between '<' and '>' is collected and text outside tags is skipped; without any '>' the
// whole input comes back. A run of one or two characters is joined to the next run, while three
// such as "a b" are enough. In "ab>cd<gh>ijkl<", "ab" is joined with "gh" to give "abgh", and only
// the first long-enough tag of the FORM case is returned.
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

// The value follows the lower-case word action, then '=' with any spaces around it. A quoted value
// runs to its matching quote and may hold spaces, and an unquoted one ends at the next space.
// "name=actionform" gives nothing because that action is not followed by '=', and an unclosed
// quote or an empty value also gives empty text.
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
    // Without the case flag "abc" first matches the third line (index 2); with it, "xABCx" at
    // index 1 matches first. A null list, an empty search text and no match all give -1.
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
    // Counting over all 256 char values makes any added or removed delimiter fail here, even when
    // the two sample lists below still pass.
    int count = 0;
    for (int c = 0; c < 256; ++c)
        count += IsWordDelimiter(static_cast<char>(c)) ? 1 : 0;
    EXPECT_EQ(count, 23);
    for (char c : std::string_view(" !\"#&'*,-./:;<=>?[\\]{|}"))
        EXPECT_TRUE(IsWordDelimiter(c)) << c;
    // The literal is split so that the hex escape \xe9 does not absorb the following 'a', which is
    // itself a hex digit.
    for (char c : std::string_view("$%()+@^_`~\t\x7f\xa0\xe9"
                                   "aZ09"))
        EXPECT_FALSE(IsWordDelimiter(c)) << c;
}

} // namespace
