// Page text and labels: the examples of the label rules, and the one-pass cuts and the name index against
// the literal steps (random texts and the development corpus).

#include "engine/PageText.h"
#include "core/PageKeys.h"
#include "engine/FieldPositions.h"
#include "platform/text/AnsiText.h"
#include "tests/engine/CorpusFields.h"
#include "tests/engine/LiteralLabelSteps.h"
#include "tests/fixtures/SharedCorpus.h"

#include <gtest/gtest.h>

#include <random>

namespace ovra {
namespace {

TEST(PageTextTest, PageTextKeepsTwoHundredCharactersBeforeTheFirstName) {
    const std::string before(300, 'x');
    const std::string at201 = before.substr(0, 200) + "name=a";
    EXPECT_EQ(MakePageText(at201), at201);
    const std::string at202 = before.substr(0, 201) + "name=a";
    EXPECT_EQ(MakePageText(at202), std::string(200, 'x') + "name=a");
    EXPECT_EQ(MakePageText(before + "NAME=a"), before + "name=a"); // upper case does not count for the cut
    EXPECT_EQ(MakePageText(before), before);
    EXPECT_EQ(PrepareHTML("A\r\nb"), "ab");
}

TEST(PageTextTest, TextOperations) {
    EXPECT_EQ(CollapseSpaces("a\t\tb"), "a b");
    EXPECT_EQ(CollapseSpaces("\t b"), "\t b");
    EXPECT_EQ(CollapseSpaces("a   b  "), "a b ");
    EXPECT_EQ(CollapseSpaces(""), "");

    EXPECT_EQ(CutTagBlocks("a(b)c(d", "(", ")"), "ac");
    EXPECT_EQ(CutTagBlocks("abc", "(", ")"), "abc");
    EXPECT_EQ(CutTagBlocks("x<a href=1>link</a>y", "<a", "/a>"), "xy");
    EXPECT_EQ(CutTagBlocks("<<aa/a>a/a>z", "<a", "/a>"), "z"); // a tag formed across a cut goes too

    EXPECT_EQ(CutOptionTexts("a<option>one</option><option>two</option>b"), "a</option></option>b");
    EXPECT_EQ(CutOptionTexts("a< option>one</option>b"), "a</option>b");
    EXPECT_EQ(CutOptionTexts("a<option>one"), "aoption>one");

    EXPECT_EQ(CutToLastFormOrTable("x<form a><table b>c"), "table b>c");
    EXPECT_EQ(CutToLastFormOrTable("<form a>c"), "<form a>c");
    EXPECT_EQ(CutToLastFormOrTable("plain"), "plain");
}

TEST(PageTextTest, FieldPositions) {
    struct Case {
        std::string text;
        std::string name;
        std::size_t from;
        std::size_t expected;
    };
    const Case cases[] = {
        {"<i name=ab><i name=a>", "a", 1, 15},   // "a" followed by b is passed over
        {"<i name=\"a\"><i name=a>", "a", 1, 4}, // a quoted one in front wins
        {"<i name='a'>", "a", 1, 4},
        {"<i name=a", "a", 1, 0},             // nothing after the name: no match
        {"<i name=a>", "a", 5, 0},            // the search starts at from
        {"<i name=x.y>", "x.y", 1, 4},        // names may hold delimiters
        {"<i name=\"q\" x name=>", "", 1, 4}, // an empty name: the next "name=" before a delimiter
        {"<i name=b>", "zz", 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindFieldPosition(c.text, c.name, c.from), c.expected) << c.text << " / " << c.name;
        const FieldPositionIndex index(c.text, {c.name});
        EXPECT_EQ(index.Find(c.name, c.from), c.expected) << c.text << " / " << c.name;
    }
    const FieldPositionIndex unindexed("<i name=q>", {});
    EXPECT_EQ(unindexed.Find("q", 1), 4u);
}

TEST(PageTextTest, LabelExamples) {
    // A letter and a colon in cells of their own are too short; they join the text in front, in page order.
    const std::string page = PrepareHTML("<table><tr><td>E-mail address</td><td>x</td><td>:</td>"
                                         "<td><input name=email></td></tr></table>");
    const std::size_t position = FindFieldPosition(page, "email", 1);
    EXPECT_EQ(CutLabel(page, 1, position, true), "e-mail addressx:");
    EXPECT_EQ(CutLabel(page, 1, 0, true), "");
    EXPECT_EQ(CutLabel(page, position, position, false), "");
    // A start past the end of the text gives no label, also when the field lies further still.
    EXPECT_EQ(CutLabel(page, page.size() + 5, page.size() + 9, false), "");
    EXPECT_EQ(CutLabel(page, page.size() + 1, page.size() + 1, true), "");
    // From the page start the field's first character comes along.
    EXPECT_EQ(CutLabel("ab cd <i n", 0, 10, false), "ab cd ");
    EXPECT_EQ(CutLabel("<td>Street (no P.O. box)<a href=x>help</a>:&nbsp;</td><td><input ", 1, 60, false), "Street :");
}

// Texts made of the pieces that the cuts look for, so that cuts meet, nest and run across each other.
std::string RandomMarkup(std::mt19937& random, int pieces) {
    static const char* const kPieces[] = {
        "<option", "< option", "<",        ">",         "(",          ")",     "<a", "/a>",   "a",      "<font",
        "<label",  "<script",  "/script>", "<textarea", "/textarea>", "name=", "\"", "'",     " ",      "\t",
        "ab",      "xyz",      ":",        "&nbsp;",    "<br>",       "<b",    "r>", "<form", "<table", "q"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
    std::string text;
    for (int i = 0; i < pieces; ++i)
        text += kPieces[pick(random)];
    return text;
}

TEST(PageTextTest, OnePassCutsMatchTheLiteralSteps) {
    std::mt19937 random(20261217);
    for (int round = 0; round < 4000; ++round) {
        const std::string text = RandomMarkup(random, 1 + round % 40);
        ASSERT_EQ(CutOptionTexts(text), test::literal::CutOptionTexts(text)) << text;
        for (const auto& [open, close] : {std::pair{"(", ")"},
                                          {"<a", "/a>"},
                                          {"<font", ">"},
                                          {"<a", "a"},
                                          {"<script", "/script>"},
                                          {"<textarea", "/textarea>"}})
            ASSERT_EQ(CutTagBlocks(text, open, close), test::literal::CutTagBlocks(text, open, close)) << text;
        ASSERT_EQ(FirstTagText(text), test::literal::FirstTagText(text)) << text;
        const std::size_t position = text.size() / 2 + 1;
        ASSERT_EQ(CutLabel(text, round % 3, position, round % 2 == 0),
                  test::literal::CutLabel(text, round % 3, position, round % 2 == 0))
            << text;
    }
}

// Every name, from every start, against the literal search.
void ExpectIndexAnswersAsTheLiteralSearch(const std::string& text, const std::vector<std::string>& names, int step) {
    const FieldPositionIndex index(text, names);
    for (const std::string& name : names)
        for (std::size_t from = 1; from <= text.size() + 1; from += static_cast<std::size_t>(step))
            ASSERT_EQ(index.Find(name, from), FindFieldPosition(text, name, from))
                << text << " / " << name << " / " << from;
}

TEST(PageTextTest, NameIndexMatchesTheLiteralSearch) {
    std::mt19937 random(7);
    // "\"a\"" unquoted is "a" in double quotes: one text, found for each name under its own rule. Names that
    // hold "name=" (and a quote after it) start further candidates inside themselves.
    const std::vector<std::string> fixed = {"",         "a",      "ab",       "q",          "xyz",         "a b",
                                            "\"a",      "name=",  "a\"",      "'",          "\"a\"",       "abname=ab",
                                            "name=\"a", "name='", "a name=a", "name=name=", "ab name=\"ab"};
    for (int round = 0; round < 2000; ++round) {
        const std::string text = RandomMarkup(random, 1 + round % 60);
        // And names made of the text's own pieces, which meet it in every way.
        std::vector<std::string> names = fixed;
        for (int n = 0; n < 6; ++n)
            names.push_back(RandomMarkup(random, 1 + n % 5));
        ExpectIndexAnswersAsTheLiteralSearch(text, names, 3);
    }
}

// Names that are prefixes of each other and hold "name=", "name=\"" or "name='" themselves, each written in the
// page in every form: every "name=" inside a name starts the longer names again. Each is also written going on
// otherwise than the longer names do, so that a shorter name started inside it is left to be found.
TEST(PageTextTest, NameIndexOfNamesThatHoldTheAnchor) {
    for (const std::string inner : {"name=", "name=\"", "name='"}) {
        std::vector<std::string> names{"zz"};
        std::string text;
        for (std::string name = "ab"; names.size() < 20; name += inner + "ab") {
            names.push_back(name);
            text += "<i name=" + name + "><i name=\"" + name + "\"><i name='" + name + "'>x<i name=" + name + inner +
                    "zz" + inner.substr(5) + ">";
        }
        ExpectIndexAnswersAsTheLiteralSearch(text, names, 29);
    }
}

// Every field of every corpus page, walked as the fill walks them, gives the same positions and labels both
// ways.
TEST(PageTextTest, CorpusPagesGiveTheSameLabelsBothWays) {
    const std::vector<test::CorpusPage> pages = test::CorpusPages("dev");
    if (pages.empty())
        GTEST_SKIP() << test::MissingCorpus(test::SharedCorpus("dev"));
    int labels = 0;
    for (const test::CorpusPage& page : pages)
        test::WalkFields(page.html, [&](const test::FieldStep& field) {
            ASSERT_EQ(field.position, FindFieldPosition(field.text, field.name, field.from))
                << page.path << " " << field.name;
            ASSERT_EQ(CutLabel(field.text, field.start, field.position, field.first),
                      test::literal::CutLabel(field.text, field.start, field.position, field.first))
                << page.path << " " << field.name;
            ++labels;
        });
    EXPECT_GT(labels, 500);
}

} // namespace
} // namespace ovra
