/*
 * Tests CheckRulesText and the rules seal. CheckRulesText returns one problem per fault in a rules
 * text, each with a line counted from 1 and a message. The text consists of bracketed profile-key
 * lines, each followed by at most one "caption=", "param=" and "exclude=" line. SealRulesText adds
 * a check line that the loader reads as a remark, and OpenSealedRulesText gives the text back or
 * throws when that check no longer fits.
 */
#include "engine/rules/RulesText.h"
#include "engine/rules/RulesSeal.h"
#include "platform/fs/Files.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ovra {
namespace {

// What the build refuses in a rules file, with the line it names.
TEST(CheckRulesText, NamesTheOffendingLine) {
    // Each case holds exactly one fault. Both "\n" and "\r\n" end a line, as the mixed param case
    // shows.
    struct Case {
        std::string text;
        std::size_t line;
        const char* message;
    };
    const Case cases[] = {
        {"[FirstName]\ncaption=a\n[Nickname]", 3, "[Nickname] is not a profile key"},
        {"[firstname]", 1, "[firstname] is not a profile key"},
        {"]x[", 1, "key line without a key"},
        {"[]", 1, "key line without a key"},
        {"caption=a\n[FirstName]", 1, "\"caption=\" line before the first key line"},
        {"[FirstName]\nparam=a\r\nparam=b", 3, "second \"param=\" line in rule [FirstName]"},
        {"[FirstName]\ncaption=a\n[LastName]\ncaption=b\nexclude=c\nexclude=d", 6,
         "second \"exclude=\" line in rule [LastName]"},
        {"[FirstName]\n caption=a", 2, "\"caption=\" must start its line"},
        {"[FirstName]\n; see the param= line", 2, "\"param=\" must start its line"},
        {"[FirstName]\ncaption=a exclude=b", 2, "\"exclude=\" must start its line"},
        {"[FirstName] caption=a", 1, "a key line cannot hold \"caption=\""},
        {std::string("[FirstName]\r\ncaption=a\r\n\0", 27), 3, "NUL character"},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE puts the text under test into any failure message.
        SCOPED_TRACE(c.text);
        const auto problems = CheckRulesText(c.text);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].line, c.line);
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
    }
}

// Remark lines starting with ';' and blank lines are accepted. The Rules.txt shipped under
// resources must pass with no problems.
TEST(CheckRulesText, AcceptsSoundRules) {
    EXPECT_TRUE(CheckRulesText("; remark\r\n[FullName]\r\nexclude=x\r\ncaption=name\r\n\r\n[Address]\r\n"
                               "param=addr\r\n[FirstName]")
                    .empty());
    EXPECT_TRUE(CheckRulesText(ReadFileBytes(test::SourceDir() + "resources/rules/Rules.txt")).empty());

    std::string rules;
    for (int i = 0; i < 101; ++i)
        rules += "[Email]\n";
    EXPECT_TRUE(CheckRulesText(rules).empty());
    const auto problems = CheckRulesText(rules + "[Email]\n[Email]\n");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 102u);
}

TEST(RulesSeal, RoundTripAndDamage) {
    const std::string text = "[Email]\r\ncaption=mail\r\n";
    const std::string sealed = SealRulesText(text);
    EXPECT_TRUE(CheckRulesText(sealed).empty()); // the check line is a remark to the loader
    // Trailing NUL bytes after the sealed text are ignored when it is opened.
    EXPECT_EQ(OpenSealedRulesText(sealed + std::string(7, '\0')), text);

    std::string changed = sealed;
    changed.back() = 'X';
    // A changed last byte, a dropped last byte, the unsealed text and the empty string are each
    // refused with std::runtime_error. Separately, text holding a NUL cannot be sealed at all.
    for (const std::string& bad : {changed, sealed.substr(0, sealed.size() - 1), text, std::string()})
        EXPECT_THROW((void)OpenSealedRulesText(bad), std::runtime_error) << bad;
    EXPECT_THROW((void)SealRulesText(std::string("a\0b", 3)), std::invalid_argument);
}

} // namespace
} // namespace ovra
