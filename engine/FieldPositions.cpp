/*
 * Finds the 1-based position of a field's name attribute in a page, with 0 meaning not found.
 * There are two ways: a direct scan of the text for one name, or an index that scans the text once
 * per attribute form for all names together. Both give the same answer for a given name and start.
 * The index falls back to the direct scan for names it does not hold.
 */
#include "engine/FieldPositions.h"

#include "core/WordDelimiters.h"
#include "engine/AnchoredMatcher.h"

#include <algorithm>
#include <utility>

namespace ovra {

namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::string_view kNameIs = "name=";

// Converts the 1-based start to the 0-based index that find needs, and the hit back to 1-based.
// For example, from 1 searches from index 0, and a hit at index 7 returns 8. The caller must pass
// a from of at least 1.
std::size_t FirstAt(std::string_view text, const std::string& what, std::size_t from) {
    const auto at = text.find(what, from - 1);
    return at == npos ? 0 : at + 1;
}

} // namespace

std::size_t FindFieldPosition(std::string_view text, std::string_view name, std::size_t from) {
    from = std::max<std::size_t>(from, 1);
    const std::string unquoted = std::string(kNameIs) + std::string(name);
    std::size_t found = 0;
    // Later hits are tried because an earlier one may be a longer name's prefix; for example,
    // name=ab inside name=abc fails on 'c'. A name at the very end of the text never counts, since
    // no delimiter follows it.
    for (auto at = text.find(unquoted, from - 1); at != npos; at = text.find(unquoted, at + 1)) {
        const std::size_t after = at + unquoted.size();
        if (after < text.size() && IsWordDelimiter(text[after])) {
            found = at + 1;
            break;
        }
    }
    for (const char quote : {'"', '\''}) {
        const std::string quoted = std::string(kNameIs) + quote + std::string(name) + quote;
        const std::size_t at = FirstAt(text, quoted, from);
        // The earliest of the three forms wins; FirstAt returns 0 for none.
        if (at != 0 && (found == 0 || at < found))
            found = at;
    }
    return found;
}

FieldPositionIndex::FieldPositionIndex(std::string_view pageText, std::vector<std::string> names)
    : m_text(pageText), m_names(std::move(names)), m_trie(m_names), m_positions(m_names.size()) {
    AnchoredMatcher::Followers delimiters;
    for (const char c : kWordDelimiters)
        delimiters.set(static_cast<unsigned char>(c));
    const std::pair<std::string, AnchoredMatcher::Followers> forms[] = {
        {std::string(kNameIs), delimiters},
        {std::string(kNameIs) + '"', AnchoredMatcher::Followers().set('"')},
        {std::string(kNameIs) + '\'', AnchoredMatcher::Followers().set('\'')}};
    // Each form finds a name's places in ascending order; they are merged with those of the forms before.
    std::vector<AnchoredMatcher::Occurrence> found;
    // Each form's hits for one name arrive in ascending order. The list is therefore two sorted
    // runs split at before[n], and a single merge keeps the whole list sorted.
    std::vector<std::size_t> before(m_names.size());
    for (const auto& [anchor, followers] : forms) {
        found.clear();
        AnchoredMatcher(anchor, m_trie).Scan(pageText, followers, found);
        for (std::size_t n = 0; n < m_names.size(); ++n)
            before[n] = m_positions[n].size();
        for (const AnchoredMatcher::Occurrence& occurrence : found)
            m_positions[occurrence.name].push_back(occurrence.at + 1);
        for (std::size_t n = 0; n < m_names.size(); ++n)
            std::inplace_merge(m_positions[n].begin(), m_positions[n].begin() + static_cast<std::ptrdiff_t>(before[n]),
                               m_positions[n].end());
    }
    // Removes positions reported by more than one form; the merged lists hold such duplicates side
    // by side.
    for (auto& positions : m_positions)
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
}

std::size_t FieldPositionIndex::Find(std::string_view name, std::size_t from) const {
    const std::int32_t id = m_trie.Find(name);
    if (id < 0)
        return FindFieldPosition(m_text, name, from);
    const auto& positions = m_positions[static_cast<std::size_t>(id)];
    // from is clamped to 1 as in FindFieldPosition, and lower_bound then yields the first place at
    // or after it.
    const auto at = std::lower_bound(positions.begin(), positions.end(), std::max<std::size_t>(from, 1));
    return at == positions.end() ? 0 : *at;
}

} // namespace ovra
