// The one-pass rule search against the plain search that tries every phrase of every rule in turn: the same
// key and, to the last bit, the same score for the corpora's labels, for labels made of the rules' own
// phrases, and for the rule list's examples.

#include "engine/MatchRating.h"
#include "engine/PageText.h"
#include "engine/TFindList.h"
#include "platform/text/AnsiText.h"
#include "tests/engine/CorpusFields.h"

#include <gtest/gtest.h>

#include <random>
#include <ranges>

namespace ovra {
namespace {

// The comma-separated pieces of a row, the empty ones included.
std::vector<std::string> Pieces(const std::string& row) {
    std::vector<std::string> pieces;
    for (const auto piece : std::views::split(row, ','))
        pieces.emplace_back(piece.begin(), piece.end());
    return pieces;
}

struct Found {
    std::string key;
    double score = 0.0;
};

// The rule search as the rule list describes it, rule by rule and phrase by phrase (the rows lower-cased and
// cut at the commas once).
class PlainSearch {
public:
    explicit PlainSearch(const TFindList& list) : m_list(list) {
        for (std::size_t i = 0; i < list.Count(); ++i)
            m_rules.push_back({Pieces(AnsiLowerCase(list.textfield()[i])), Pieces(AnsiLowerCase(list.exclude()[i])),
                               "," + AnsiLowerCase(list.namefield()[i]) + ","});
    }

    [[nodiscard]] Found Find(std::string_view text, std::string_view name) const {
        const std::string t = AnsiLowerCase(" " + std::string(text) + " ");
        Found best{"", -1.0};
        for (std::size_t i = 0; i < m_rules.size(); ++i) {
            double score = 0.0;
            for (const std::string& phrase : m_rules[i].phrases)
                score += MatchRating(phrase, t, 1);
            if (!name.empty() && m_rules[i].names.find("," + AnsiLowerCase(name) + ",") != std::string::npos)
                score += 1.0;
            for (const std::string& veto : m_rules[i].vetoes)
                if (MatchRating(veto, t, 0) > 0)
                    score = 0.0;
            if (score > 0 && score > best.score)
                best = {m_list.Keys()[i], score};
        }
        return best.key.empty() ? Found{} : best;
    }

    void ExpectSameAsFindStr(const std::string& label, const std::string& name) const {
        const Found plain = Find(label, name);
        std::string key = "stale";
        const double score = m_list.FindStr(label, name, key);
        ASSERT_EQ(key, plain.key) << "label '" << label << "', name '" << name << "'";
        ASSERT_EQ(score, plain.score) << "label '" << label << "', name '" << name << "'"; // bit for bit
    }

private:
    struct Rule {
        std::vector<std::string> phrases, vetoes;
        std::string names;
    };
    const TFindList& m_list;
    std::vector<Rule> m_rules;
};

TEST(FindStrSearch, CorpusLabelsScoreAsThePlainSearch) {
    const PlainSearch plain(FindList());
    int labels = 0;
    for (const char* corpus : {"dev", "labelled"})
        for (const test::CorpusPage& page : test::CorpusPages(corpus))
            test::WalkFields(page.html, [&](const test::FieldStep& field) {
                SCOPED_TRACE(page.path.string());
                plain.ExpectSameAsFindStr(CutLabel(field.text, field.start, field.position, field.first), field.name);
                ++labels;
            });
    if (labels == 0)
        GTEST_SKIP() << test::MissingCorpus(test::SharedCorpus("dev"));
    EXPECT_GT(labels, 5000);
}

// Labels made of the rules' own phrases (captions and vetoes, overlapping and repeated, in any letter case,
// between delimiters or inside words), with names from the rules' name lists, some spanning two items.
TEST(FindStrSearch, PhraseLabelsScoreAsThePlainSearch) {
    const TFindList& list = FindList();
    std::vector<std::string> phrases;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        for (const auto* row : {&list.textfield()[i], &list.exclude()[i]})
            for (const std::string& phrase : Pieces(*row))
                phrases.push_back(phrase);
        const std::vector<std::string> items = Pieces(list.namefield()[i]);
        names.insert(names.end(), items.begin(), items.end());
        if (items.size() > 1)
            names.push_back(items[0] + "," + items[1]);
    }
    ASSERT_GT(phrases.size(), 1000u);
    const PlainSearch plain(list);
    const char* const glue[] = {" ", "", ",", "-", ": ", "/", "(", ") ", "*", "x", "\xe9"};
    std::mt19937 rng(2101);
    for (int n = 0; n < 20000; ++n) {
        std::string label;
        for (int words = 1 + static_cast<int>(rng() % 5); words > 0; --words) {
            std::string phrase = phrases[rng() % phrases.size()];
            if (rng() % 4 == 0)
                phrase = AnsiUpperCase(phrase);
            label += glue[rng() % std::size(glue)] + phrase;
            if (rng() % 6 == 0)
                label += phrase; // the same phrase again, overlapping itself where it can
        }
        plain.ExpectSameAsFindStr(label, rng() % 2 ? names[rng() % names.size()] : std::string());
    }
}

// The rule list's examples and corner cases: overlapping occurrences, a phrase repeated within a rule and
// shared by rules, a veto that is also a caption phrase, empty phrases, a name that spans items.
TEST(FindStrSearch, RuleListExamplesScoreAsThePlainSearch) {
    TFindList list;
    list.LoadFromText("[Email]\ncaption=mail,e-mail,,mail\nparam=email,e-mail\n"
                      "[Address]\ncaption=address,aa,a\nexclude=mail,\n"
                      "[FirstName]\ncaption=first name, given name,name\nparam=fname,first,,x\nexclude=last\n"
                      "[LastName]\ncaption=last name,surname,name\nparam=lname\nexclude=first\n"
                      "[City]\ncaption=city,town\n"
                      "[Same]\ncaption=city,town\nparam=fname\n");
    const std::pair<const char*, const char*> cases[] = {
        {"E-mail address:", ""}, {" aaa ", ""},
        {"Address aa", ""},      {"", "fname"},
        {"", "FNAME"},           {"", "first,,x"},
        {"", "fname,first"},     {"", ","},
        {"First name", "lname"}, {"First name, last", ""},
        {"xgiven name", ""},     {"Username", ""},
        {"User name", "email"},  {"Town / City", ""},
        {"mailmailmail", ""},    {"a", ""},
    };
    const PlainSearch plain(list);
    for (const auto& [label, name] : cases)
        plain.ExpectSameAsFindStr(label, name);
}

} // namespace
} // namespace ovra
