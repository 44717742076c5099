#include "platform/text/AnsiText.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

TEST(AnsiText, CaseMappingCoversWestern1252Letters) {
    struct Case {
        const char* upper;
        const char* lower;
    } cases[] = {
        {"ABC XYZ", "abc xyz"},
        {"\xC4\xD6\xDC", "\xE4\xF6\xFC"},         // A O U with diaeresis
        {"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF"}, // S caron, OE, Z caron, Y diaeresis
        {"\xD7", "\xD7"},                         // the multiplication sign has no case
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiLowerCase(c.upper), c.lower);
        EXPECT_EQ(AnsiUpperCase(c.lower), c.upper);
    }
    EXPECT_EQ(AnsiUpperCase("\xDF"), "\xDF"); // sharp s stays
    EXPECT_EQ(AnsiLowerCase("\xF7"), "\xF7"); // division sign
}

TEST(AnsiText, SameTextIgnoresCaseOnly) {
    EXPECT_TRUE(SameText("CurrentProfile", "currentprofile"));
    EXPECT_TRUE(SameText("Stra\xDF"
                         "e \xC4",
                         "STRA\xDF"
                         "E \xE4"));
    EXPECT_FALSE(SameText("Lang", "Lang "));
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_GT(CompareText("b", "A"), 0);
    EXPECT_LT(CompareText("ab", "AbC"), 0);
}

TEST(AnsiText, EveryByteSurvivesUtf8RoundTrip) {
    std::string all;
    for (int i = 1; i < 256; ++i)
        all += static_cast<char>(i);
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
    EXPECT_EQ(AnsiToUtf8("\x80"), "\xE2\x82\xAC"); // euro sign
    EXPECT_EQ(AnsiToUtf8("\xE9"), "\xC3\xA9");
}

TEST(AnsiText, Utf8ThatAnsiCannotHoldBecomesQuestionMark) {
    EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\xAD"), "?");             // a CJK character
    EXPECT_EQ(Utf8ToAnsi("a\xC3"), "a?");                   // truncated sequence
    EXPECT_EQ(Utf8ToAnsi("\xFF\xFEok"), "??ok");            // bytes that never start a sequence
    EXPECT_EQ(Utf8ToAnsi("\xC3(x"), "?(x");                 // bad continuation byte
    EXPECT_EQ(Utf8ToAnsi("\xF0\x9F\x98\x80"), "?");         // emoji
    EXPECT_EQ(Utf8ToAnsi("\xC0\xAF\xE0\x80\xAE"), "?????"); // overlong "/" and "." are no characters
    EXPECT_EQ(Utf8ToAnsi("\xC0\x80"), "??");                // nor is an overlong NUL
}

// Text that is not UTF-8 is told apart, and a message shows its bad bytes as "\xNN" and every character as it is.
TEST(AnsiText, MalformedUtf8IsFoundAndShownEscaped) {
    const struct {
        std::string text;
        bool utf8;
        std::string shown;
    } cases[] = {
        {"", true, ""},
        {"Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x98\x80", true, "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"A\xFF\xFE", false, "A\\xff\\xfe"},
        {"a\xC3", false, "a\\xc3"},                 // truncated
        {"\xC3(x", false, "\\xc3(x"},               // bad continuation
        {"\xC0\xAF", false, "\\xc0\\xaf"},          // overlong "/"
        {"\xED\xA0\x80", false, "\\xed\\xa0\\x80"}, // a surrogate
        {"\xE9t\xC3\xA9", false, "\\xe9t\xC3\xA9"}, // Windows-1252 beside UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsUtf8(c.text), c.utf8) << c.shown;
        EXPECT_EQ(EscapeMalformedUtf8(c.text), c.shown);
    }
}

// Page text keeps characters outside the code page as numeric references, and gets them back.
TEST(AnsiText, PageTextKeepsEveryCharacterAsAReference) {
    const struct {
        const char* page; // UTF-8
        const char* ansi;
    } cases[] = {
        {"\xd0\xb8\xd0\xbc\xd1\x8f", "&#1080;&#1084;&#1103;"}, // имя
        {"\xd1\x84\xd0\xb8\xd0\xbe", "&#1092;&#1080;&#1086;"}, // фио: another name than имя
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xe9 \x80"},          // what the code page writes stays bytes
        {"\xf0\x9f\x98\x80", "&#128512;"},                     // beyond the basic plane
        {"&#65; &#1080", "&#65; &#1080"},                      // text that only looks like one
        {"a&b \xd0\xb8-x\xc3\xa9y", "a&b &#1080;-x\xe9y"},     // runs of plain text between the others
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageToAnsi(c.page), c.ansi) << c.page;
        EXPECT_EQ(AnsiToPage(c.ansi), c.page) << c.ansi;
    }
    // Malformed UTF-8 still gives '?', and a reference to a code-page character or an impossible one is text.
    EXPECT_EQ(PageToAnsi("a\xff"
                         "b"),
              "a?b");
    for (const char* text : {"&#233;", "&#55296;", "&#1114112;", "&#01080;", "&#;"})
        EXPECT_EQ(UnwritableReferenceLength(text), 0u) << text;
    EXPECT_EQ(UnwritableReferenceLength("&#1080;x"), 7u);
}

// A text cut to fit (a window message holds 255 bytes) still spells whole characters.
TEST(AnsiText, ACutNeverSplitsAReference) {
    const std::string text = "ab&#1080;&#128236;"; // 2 + 7 + 9 bytes
    const struct {
        std::size_t limit;
        const char* kept;
    } cases[] = {
        {100, "ab&#1080;&#128236;"},
        {18, "ab&#1080;&#128236;"},
        {17, "ab&#1080;"},
        {10, "ab&#1080;"},
        {9, "ab&#1080;"},
        {8, "ab"},
        {3, "ab"},
        {1, "a"},
        {0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CutToWholeCharacters(text, c.limit), c.kept) << c.limit;
    EXPECT_EQ(CutToWholeCharacters("x&#233;", 4), "x&#2") << "a reference to a code-page character is plain text";
}

TEST(AnsiText, TrimRemovesBlanksAndControls) {
    EXPECT_EQ(Trim(" \t12 \r\n"), "12");
    EXPECT_EQ(Trim(""), "");
    EXPECT_EQ(Trim("   "), "");
}

} // namespace
} // namespace ovra
