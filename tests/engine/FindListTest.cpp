/*
 * Tests the scoring of one phrase within a label, the loading of rule text into parallel lists,
 * the choice of the best rule for a label and field name, and the rules built into the program.
 * MatchRating results are checked to within 1e-12 against sums written out for each case.
 * TFindList is filled from text, or from the resource deciphered with RulesKey, and its Keys,
 * textfield, namefield and exclude lists are compared row by row. FindStr runs against a small
 * rule text, once per case and then from eight threads at once.
 */
#include "engine/MatchRating.h"
#include "engine/RulesResource.h"
#include "engine/TFindList.h"
#include "platform/fs/Files.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace ovra {
namespace {

// In every case an occurrence starting at index i adds weight times (0.3 + 0.01*(i+1)), plus a
// bonus of 1 + 0.01*(i+1) when a delimiter stands on both sides. For "mail" at index 3 of " e-mail
// address: " that is 0.34 with weight 1, plus 1.04 for the hyphen before it and the blank after
// it.
TEST(MatchRating, ScoresOccurrencesByPositionAndDelimiters) {
    struct Case {
        const char* item;
        const char* text;
        int weight;
        double expected;
    };
    const Case cases[] = {
        {"mail", " e-mail address: ", 1, 0.34 + 1.04}, // between the hyphen and a blank
        {"mail", " e-mail address: ", 0, 1.04},        // as a veto phrase it vetoes
        {"address", " e-mail address: ", 1, 0.39 + 1.09},
        {"aa", " aaa ", 1, 0.32 + 0.33},          // overlapping, neither delimited on both sides
        {"name", " username ", 0, 0.0},           // inside a longer word: no veto
        {"x", " x ", 2, (0.02 + 0.3) * 2 + 1.02}, // the delimiter bonus ignores the weight
        {"ab", "ab cd", 0, 0.0},                  // before the first character: no delimiter
        {"cd", "ab cd", 0, 0.0},                  // after the last character: no delimiter
        {"x", " x x ", 1, 0.32 + 1.02 + 0.34 + 1.04},
        {"", " abc ", 1, 0.0},
        {"abc", "", 1, 0.0},
        {"ABC", " abc ", 1, 0.0}, // exact comparison
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " in '" + c.text + "'");
        EXPECT_NEAR(MatchRating(c.item, c.text, c.weight), c.expected, 1e-12);
    }
}

// Each of the 23 characters is a delimiter: "x" at index 1 between two of them scores the bonus
// 1.02 even with weight 0. Letters, digits, the other punctuation shown, tab, DEL and bytes above
// 0x7f are not delimiters and score 0.
TEST(MatchRating, TheDelimiterSet) {
    const std::string delimiters = " !\"#&'*,-./:;<=>?[\\]{|}";
    ASSERT_EQ(delimiters.size(), 23u);
    for (char d : delimiters)
        EXPECT_NEAR(MatchRating("x", std::string(1, d) + "x" + d, 0), 1.02, 1e-12) << "'" << d << "'";
    for (char d : std::string("a0$%()+^_~`@\t\x7f\xe9\xa0"))
        EXPECT_EQ(MatchRating("x", std::string(1, d) + "x" + d, 0), 0.0) << int(static_cast<unsigned char>(d));
}

// Keys, then each value list; rows joined with "|" to keep the table readable.
std::string Join(const std::vector<std::string>& rows) {
    std::string joined;
    // There is no separator before the first row. An empty list and a list of one empty row both
    // join to "", so the cases cannot tell those two apart.
    for (std::size_t i = 0; i < rows.size(); ++i)
        joined += (i ? "|" : "") + rows[i];
    return joined;
}

TEST(RulesLoader, ReadsTheTextAsItAlwaysHas) {
    struct Case {
        const char* what;
        std::string text;
        const char* keys;
        const char* textfield;
        const char* namefield;
        const char* exclude;
    };
    // Columns: what the case shows, the text, then the keys and the caption, param and exclude
    // rows, each joined with "|". The length 30 in the second case keeps the NUL and the "[C]"
    // after it inside the string. In the mid-line case each value starts just past the keyword and
    // "=" as if the keyword began the line: "caption=" is 8 characters long, so "  caption=abc"
    // yields "n=abc".
    const Case cases[] = {
        {"a rule without some lines gets empty rows", "[A]\ncaption=a\n[B]\nparam=b", "A|B", "a|", "|b", "|"},
        {"CR, LF and CR LF end lines; NUL ends the text", std::string("[A]\rcaption=a\r\n[B]\nparam=b\0[C]", 30), "A|B",
         "a|", "|b", "|"},
        {"the key stands between the first [ and the first ]", "x[A]y] z\n[B][C]", "A|B", "|", "|", "|"},
        {"] before [: an empty key", "]odd[\ncaption=c", "", "c", "", ""},
        {"remarks and blank lines are ignored", "; remark\n\n[A]\n\n; caption\ncaption=a", "A", "a", "", ""},
        {"phrases keep their blanks", "[A]\ncaption=first name, given name ", "A", "first name, given name ", "", ""},
        {"a keyword mid-line: the value is cut at its column", "[A]\n  caption=abc\nxparam=def", "A", "n=abc", "=def",
         ""},
        {"a duplicate line shifts the later rows", "[A]\ncaption=a1\ncaption=a2\n[B]\ncaption=b", "A|B", "a1|a2|b", "|",
         "|"},
        {"a value before the first key shifts the rows", "caption=x\n[A]\ncaption=a", "A", "x|a", "", ""},
        {"one line, several keywords", "[A]\ncaption=x param=y", "A", "x param=y", "n=x param=y", ""},
        {"a key line may hold a value too", "[A]exclude=z", "A", "", "", "de=z"},
        {"empty text", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TFindList list;
        list.LoadFromText(c.text);
        EXPECT_EQ(Join(list.Keys()), c.keys);
        EXPECT_EQ(Join(list.textfield()), c.textfield);
        EXPECT_EQ(Join(list.namefield()), c.namefield);
        EXPECT_EQ(Join(list.exclude()), c.exclude);
    }
}

TEST(RulesLoader, RefusesMoreThan101Rules) {
    std::string text;
    for (int i = 0; i < 101; ++i)
        text += "[Key" + std::to_string(i) + "]\ncaption=c\n";
    TFindList list;
    list.LoadFromText(text);
    EXPECT_EQ(list.Count(), 101u);
    TFindList tooMany;
    try {
        tooMany.LoadFromText(text + "[Extra]\n");
        FAIL() << "102 rules were accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("line 203"), std::string::npos) << e.what();
    }
}

// A small rule set: FirstName and UserID carry vetoes, HomePhone and JobPhone share one caption to
// test ties, and only the first four rules have name lists.
const char* const kRules = "[FirstName]\n"
                           "caption=first name, given name\n"
                           "param=fname,first\n"
                           "exclude=last\n"
                           "[LastName]\n"
                           "caption=last name,surname\n"
                           "param=lname\n"
                           "[Email]\n"
                           "caption=mail,address\n"
                           "param=e-mail\n"
                           "[UserID]\n"
                           "caption=user,login\n"
                           "exclude=name\n"
                           "[HomePhone]\n"
                           "caption=phone\n"
                           "[JobPhone]\n"
                           "caption=phone\n"
                           "[City]\n"
                           "caption=city\n"
                           "[PostCode]\n"
                           "caption=postcode";

TEST(FindStr, PicksTheBestRule) {
    TFindList list;
    list.LoadFromText(kRules);
    struct Case {
        const char* label;
        const char* name;
        const char* key;
    };
    const Case cases[] = {
        {"E-mail address:", "", "Email"},
        {"", "fname", "FirstName"}, // the name alone scores 1.0
        {"", "FNAME", "FirstName"}, // without regard to case
        {"", "email", ""},          // the whole name between commas: not the item "e-mail"
        {"", "name", ""},           // nor a part of an item ("fname")
        {"", "", ""},               // no name: rules without a name list do not match it
        {"Last name", "", "LastName"},
        {"First name (not last)", "fname", "FirstName"}, // ")" is no delimiter: "last" does not veto
        {"First name, not last:", "fname", ""},          // vetoed, and nothing else scores
        {"Username", "", "UserID"},                      // the veto "name" inside a word does not veto
        {"User name", "", ""},                           // delimited, it does
        {"Phone", "", "HomePhone"},                      // equal scores: the earlier rule
        {"City / postcode", "", "PostCode"},             // the later position weighs more
        {"Postcode, city", "", "City"},
        {"xgiven name", "", ""}, // the phrase " given name" carries its blank
        {"Surname", "lname", "LastName"},
        {"Something else", "other", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " / " + c.name);
        // key starts as "stale", so the empty expectations check that FindStr clears it when no
        // rule scores.
        std::string key = "stale";
        list.FindStr(c.label, c.name, key);
        EXPECT_EQ(key, c.key);
    }
}

// Eight threads call FindStr up to 2000 times each on one list. Even threads use a label that must
// give Email, odd ones a label that must give PostCode. A thread records "mismatch" and stops at
// its first wrong key, and each thread writes only its own slot of results.
TEST(FindStr, ThreadsScoreAtOnce) {
    TFindList list;
    list.LoadFromText(kRules);
    std::vector<std::string> results(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&list, &results, t] {
            const char* label = t % 2 ? "City / postcode" : "E-mail address:";
            std::string key;
            for (int i = 0; i < 2000 && results[t] != "mismatch"; ++i) {
                list.FindStr(label, "", key);
                results[t] = key == (t % 2 ? "PostCode" : "Email") ? key : "mismatch";
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(results[t], t % 2 ? "PostCode" : "Email");
}

// The rules built into the program must load to exactly the rows of resources/rules/Rules.txt in
// the source tree. FindList() must return one shared object holding the same keys.
TEST(RulesResource, DeciphersToTheRulesFile) {
    TFindList fromRes;
    fromRes.LoadFromRes();
    TFindList fromFile;
    fromFile.LoadFromText(ReadFileBytes(test::SourceDir() + "resources/rules/Rules.txt"));
    ASSERT_GT(fromRes.Count(), 0u);
    EXPECT_EQ(fromRes.Keys(), fromFile.Keys());
    EXPECT_EQ(fromRes.textfield(), fromFile.textfield());
    EXPECT_EQ(fromRes.namefield(), fromFile.namefield());
    EXPECT_EQ(fromRes.exclude(), fromFile.exclude());

    EXPECT_EQ(&FindList(), &FindList());
    EXPECT_EQ(FindList().Keys(), fromFile.Keys());
    EXPECT_EQ(RulesKey().find_first_not_of("0123456789"), std::string::npos);
}

// Each case hands DecipherRulesResource something other than the real key and bytes: a key with
// one digit appended, an empty key, one bit flipped near the start or 20 bytes before the end, the
// last 16 or last 5 bytes cut, or no bytes at all. Every one must throw a runtime_error naming the
// rules resource "DATA".
TEST(RulesResource, WrongKeyOrDamageFailsLoudly) {
    const auto resource = RulesResource();
    // At least 48 bytes keep index 3 and size minus 20 inside the buffer and leave bytes after
    // each cut.
    ASSERT_GE(resource.size(), 48u);
    std::vector<std::uint8_t> bytes(resource.begin(), resource.end());
    // Each call flips the lowest bit of one byte in a fresh copy, so the cases do not affect one
    // another.
    const auto damaged = [&bytes](std::size_t at) {
        std::vector<std::uint8_t> copy = bytes;
        copy[at] ^= 0x01;
        return copy;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string key;
    };
    const Case cases[] = {
        {"wrong key", bytes, RulesKey() + "1"},
        {"empty key", bytes, ""},
        {"damaged first block", damaged(3), RulesKey()},
        {"damaged later block", damaged(bytes.size() - 20), RulesKey()},
        {"a block missing", {bytes.begin(), bytes.end() - 16}, RulesKey()},
        {"a partial block missing", {bytes.begin(), bytes.end() - 5}, RulesKey()},
        {"empty resource", {}, RulesKey()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            (void)DecipherRulesResource(c.bytes, c.key);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("rules resource \"DATA\""), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace ovra
