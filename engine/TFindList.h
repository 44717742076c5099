#pragma once
// The field-matching rule list: which profile key a page field asks for, from the text that labels it on the
// page and its name attribute. `FindList` is the process-wide list, built from the rules compiled into the
// library.

#include "engine/rules/RulesText.h"

#include <string>
#include <string_view>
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
    // nothing from the rules' name lists. Scores are kept per call, so threads may call this at once.
    void FindStr(std::string_view text, std::string_view name, std::string& key) const;

    // The list's own rows (the rule keys, in the order of the rules text) and the three value lists.
    [[nodiscard]] const std::vector<std::string>& Keys() const { return m_rows.keys; }
    [[nodiscard]] const std::vector<std::string>& textfield() const { return m_rows.textfield; }
    [[nodiscard]] const std::vector<std::string>& namefield() const { return m_rows.namefield; }
    [[nodiscard]] const std::vector<std::string>& exclude() const { return m_rows.exclude; }
    [[nodiscard]] std::size_t Count() const { return m_rows.keys.size(); }

private:
    // A rule's rows, lower-cased and cut at the commas once at load rather than at every call.
    struct Matcher {
        std::vector<std::string> phrases;
        std::vector<std::string> vetoes;
        std::string names; // "," + lower-cased names + ","
    };
    void BuildMatchers();

    RulesTable m_rows;
    std::vector<Matcher> m_matchers;
};

// The process-wide rule list, loaded from the resource at its first use; the library's start calls it once,
// so that a bad resource fails there. Read-only afterwards.
[[nodiscard]] const TFindList& FindList();

} // namespace ovra
