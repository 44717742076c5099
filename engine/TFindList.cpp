#include "engine/TFindList.h"

#include "engine/MatchRating.h"
#include "engine/RulesResource.h"
#include "platform/text/AnsiText.h"

#include <bitset>

namespace ovra {
namespace {

// Every comma-separated piece, the empty ones and the one after a final comma included.
std::vector<std::string> SplitAtCommas(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', start)) {
        pieces.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::vector<std::string> LowerPhrases(std::string_view row) {
    std::vector<std::string> phrases = SplitAtCommas(AnsiLowerCase(row));
    // An empty phrase never occurs, so it can never score.
    std::erase_if(phrases, [](const std::string& phrase) { return phrase.empty(); });
    return phrases;
}

// The pairs of adjacent characters of a label, hashed into a small bit set: a phrase whose first two characters
// are not among them cannot occur, so most phrases of most rules are passed over without a search.
class PairFilter {
public:
    explicit PairFilter(std::string_view text) {
        for (std::size_t i = 0; i + 1 < text.size(); ++i)
            m_bits.set(Slot(text[i], text[i + 1]));
    }
    [[nodiscard]] bool MayOccur(std::string_view phrase) const {
        return phrase.size() < 2 || m_bits.test(Slot(phrase[0], phrase[1]));
    }

private:
    static std::size_t Slot(char a, char b) {
        return (static_cast<unsigned char>(a) * 31u + static_cast<unsigned char>(b)) % 4096u;
    }
    std::bitset<4096> m_bits;
};

} // namespace

TFindList::TFindList() = default;
TFindList::~TFindList() = default;
TFindList::TFindList(TFindList&&) noexcept = default;
TFindList& TFindList::operator=(TFindList&&) noexcept = default;

void TFindList::LoadFromRes() {
    LoadFromText(DecipherRulesResource(RulesResource(), RulesKey()));
}

void TFindList::LoadFromText(std::string_view rulesText) {
    AppendRulesText(m_rows, rulesText);
    BuildMatchers();
}

void TFindList::BuildMatchers() {
    m_matchers.clear();
    for (std::size_t i = 0; i < m_rows.keys.size(); ++i)
        m_matchers.push_back({LowerPhrases(m_rows.textfield[i]), LowerPhrases(m_rows.exclude[i]),
                              "," + AnsiLowerCase(m_rows.namefield[i]) + ","});
}

void TFindList::FindStr(std::string_view text, std::string_view name, std::string& key) const {
    key.clear();
    const std::string t = AnsiLowerCase(" " + std::string(text) + " ");
    const PairFilter pairs(t);
    // A field without a name attribute must not match every rule that lists no names (",," is in ",,").
    const std::string lowerName = name.empty() ? std::string() : "," + AnsiLowerCase(name) + ",";

    double bestScore = -1.0;
    const std::string* best = nullptr;
    for (std::size_t i = 0; i < m_matchers.size(); ++i) {
        const Matcher& rule = m_matchers[i];
        double score = 0.0;
        for (const std::string& phrase : rule.phrases)
            if (pairs.MayOccur(phrase))
                score += MatchRating(phrase, t, 1);
        if (!lowerName.empty() && rule.names.find(lowerName) != std::string::npos)
            score += 1.0;
        for (const std::string& veto : rule.vetoes)
            if (pairs.MayOccur(veto) && MatchRating(veto, t, 0) > 0) {
                score = 0.0; // nothing raises a vetoed score again
                break;
            }
        if (score > 0 && score > bestScore) {
            bestScore = score;
            best = &m_rows.keys[i];
        }
    }
    if (best != nullptr)
        key = *best;
}

const TFindList& FindList() {
    static const TFindList list = [] {
        TFindList loaded;
        loaded.LoadFromRes();
        return loaded;
    }();
    return list;
}

} // namespace ovra
