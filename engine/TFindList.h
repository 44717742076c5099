#pragma once
// The field-matching rule list: which profile key a page field asks for, from the text that labels it on the
// page and its name attribute. `FindList` is the process-wide list, built from the rules compiled into the
// library.

#include "engine/PhraseMatcher.h"
#include "engine/rules/RulesText.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ovra {

class TFindList {
public:
    TFindList(); // an empty list
    ~TFindList();
    TFindList(TFindList&&) noexcept;
    TFindList& operator=(TFindList&&) noexcept;

    // Deciphers the library's rules resource "DATA" under the rules key and appends its rules. Throws
    // std::runtime_error when the resource cannot be deciphered or checked; it never yields an empty list
    // silently.
    void LoadFromRes();
    // The parse step of LoadFromRes: appends the rules of a deciphered rules text.
    void LoadFromText(std::string_view rulesText);

    // The key of the best-scoring rule for a field with label Text and name attribute Name, or empty when no
    // rule scores above 0; of equal scores the earlier rule wins. A field without a name attribute gains
    // nothing from the rules' name lists. Returns that rule's score, 0 when none. Scores are kept per call, so
    // threads may call this at once.
    double FindStr(std::string_view text, std::string_view name, std::string& key) const;

    // The list's own rows (the rule keys, in the order of the rules text) and the three value lists.
    [[nodiscard]] const std::vector<std::string>& Keys() const { return m_rows.keys; }
    [[nodiscard]] const std::vector<std::string>& textfield() const { return m_rows.textfield; }
    [[nodiscard]] const std::vector<std::string>& namefield() const { return m_rows.namefield; }
    [[nodiscard]] const std::vector<std::string>& exclude() const { return m_rows.exclude; }
    [[nodiscard]] std::size_t Count() const { return m_rows.keys.size(); }

private:
    // The lower-cased phrases of the caption and exclude rows, each distinct phrase once in one matcher, and
    // where the rules use each: a label is searched once for all of them.
    struct PhraseUse {
        std::uint32_t rule;
        std::uint32_t slot; // the phrase's place among its rule's caption phrases, or kVetoSlot
    };
    static constexpr std::uint32_t kNameSlot = 0xFFFFFFFE; // a rule's name bonus, added after its phrases
    static constexpr std::uint32_t kVetoSlot = 0xFFFFFFFF;
    // What one call found for one rule: a phrase's rating, the name bonus or a veto.
    struct RuleHit {
        std::uint32_t rule;
        std::uint32_t slot;
        double rating;
    };
    void BuildMatcher();
    void AddPhraseUses(std::unordered_map<std::string, std::uint32_t>& ids, std::uint32_t rule, std::string_view row,
                       bool veto);
    void AddNameHits(std::string_view name, std::vector<RuleHit>& hits) const;

    RulesTable m_rows;
    std::vector<std::string> m_phrases;
    std::vector<std::vector<PhraseUse>> m_uses; // per phrase
    PhraseMatcher m_matcher;
    // Per lower-cased name of a "param=" row, the rules that list it; a field name that holds a comma can span
    // several items and is looked for in the rows themselves ("," + lower-cased row + ",").
    std::unordered_map<std::string, std::vector<std::uint32_t>> m_nameRules;
    std::vector<std::string> m_nameRows;
};

// The process-wide rule list, loaded from the resource at its first use; the library's start calls it once,
// so that a bad resource fails there. Read-only afterwards.
[[nodiscard]] const TFindList& FindList();

} // namespace ovra
