#include "engine/TFindList.h"

#include "engine/MatchRating.h"
#include "engine/RulesResource.h"
#include "platform/text/AnsiText.h"

#include <algorithm>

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
    BuildMatcher();
}

void TFindList::BuildMatcher() {
    m_phrases.clear();
    m_uses.clear();
    m_nameRules.clear();
    m_nameRows.clear();
    std::unordered_map<std::string, std::uint32_t> ids;
    for (std::uint32_t i = 0; i < m_rows.keys.size(); ++i) {
        AddPhraseUses(ids, i, m_rows.textfield[i], false);
        AddPhraseUses(ids, i, m_rows.exclude[i], true);
        const std::string names = AnsiLowerCase(m_rows.namefield[i]);
        for (const std::string& item : SplitAtCommas(names)) {
            std::vector<std::uint32_t>& rules = m_nameRules[item];
            if (rules.empty() || rules.back() != i)
                rules.push_back(i);
        }
        m_nameRows.push_back("," + names + ",");
    }
    m_matcher = PhraseMatcher(m_phrases);
}

void TFindList::AddPhraseUses(std::unordered_map<std::string, std::uint32_t>& ids, std::uint32_t rule,
                              std::string_view row, bool veto) {
    const std::vector<std::string> phrases = SplitAtCommas(AnsiLowerCase(row));
    for (std::uint32_t slot = 0; slot < phrases.size(); ++slot) {
        // An empty phrase never occurs, so it can never score.
        if (phrases[slot].empty())
            continue;
        const auto [known, added] = ids.try_emplace(phrases[slot], static_cast<std::uint32_t>(m_phrases.size()));
        if (added) {
            m_phrases.push_back(phrases[slot]);
            m_uses.emplace_back();
        }
        m_uses[known->second].push_back({rule, veto ? kVetoSlot : slot});
    }
}

// The name bonus of every rule whose "param=" row lists the field's name. A field without a name attribute
// must not match every rule that lists no names (",," is in ",,").
void TFindList::AddNameHits(std::string_view name, std::vector<RuleHit>& hits) const {
    if (name.empty())
        return;
    const std::string lowerName = AnsiLowerCase(name);
    if (lowerName.find(',') == std::string::npos) {
        const auto listed = m_nameRules.find(lowerName);
        if (listed != m_nameRules.end())
            for (const std::uint32_t rule : listed->second)
                hits.push_back({rule, kNameSlot, 1.0});
        return;
    }
    const std::string between = "," + lowerName + ",";
    for (std::uint32_t rule = 0; rule < m_nameRows.size(); ++rule)
        if (m_nameRows[rule].find(between) != std::string::npos)
            hits.push_back({rule, kNameSlot, 1.0});
}

double TFindList::FindStr(std::string_view text, std::string_view name, std::string& key) const {
    key.clear();
    const std::string t = AnsiLowerCase(" " + std::string(text) + " ");
    // Scratch kept per thread, so that a label costs no allocation.
    thread_local std::vector<PhraseMatcher::Occurrence> found;
    thread_local std::vector<RuleHit> hits;
    m_matcher.FindAll(t, found);
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.phrase != b.phrase ? a.phrase < b.phrase : a.at < b.at; });

    // Each phrase that occurs is rated once, its occurrences added in the order of their positions, and
    // handed to every rule that uses it.
    hits.clear();
    for (std::size_t first = 0; first < found.size();) {
        const std::uint32_t phrase = found[first].phrase;
        const std::size_t length = m_phrases[phrase].size();
        double rating = 0.0;
        double vetoRating = 0.0;
        std::size_t next = first;
        for (; next < found.size() && found[next].phrase == phrase; ++next) {
            AddOccurrenceRating(rating, t, found[next].at, length, 1);
            AddOccurrenceRating(vetoRating, t, found[next].at, length, 0);
        }
        for (const PhraseUse& use : m_uses[phrase])
            if (use.slot != kVetoSlot)
                hits.push_back({use.rule, use.slot, rating});
            else if (vetoRating > 0) // only a delimited occurrence vetoes
                hits.push_back({use.rule, kVetoSlot, 0.0});
        first = next;
    }
    AddNameHits(name, hits);

    // A rule's score sums its phrases in the order of its row, then the name bonus; a veto makes it 0, and
    // nothing raises it again. Of equal scores the earlier rule wins.
    std::sort(hits.begin(), hits.end(),
              [](const RuleHit& a, const RuleHit& b) { return a.rule != b.rule ? a.rule < b.rule : a.slot < b.slot; });
    double bestScore = -1.0;
    const std::string* best = nullptr;
    for (std::size_t first = 0; first < hits.size();) {
        const std::uint32_t rule = hits[first].rule;
        double score = 0.0;
        bool vetoed = false;
        for (; first < hits.size() && hits[first].rule == rule; ++first) {
            if (hits[first].slot == kVetoSlot)
                vetoed = true;
            else
                score += hits[first].rating;
        }
        if (!vetoed && score > 0 && score > bestScore) {
            bestScore = score;
            best = &m_rows.keys[rule];
        }
    }
    if (best == nullptr)
        return 0.0;
    key = *best;
    return bestScore;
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
