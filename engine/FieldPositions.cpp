#include "engine/FieldPositions.h"

#include "core/WordDelimiters.h"

#include <algorithm>

namespace ovra {

namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::string_view kNameIs = "name=";

std::size_t FirstAt(std::string_view text, const std::string& what, std::size_t from) {
    const auto at = text.find(what, from - 1);
    return at == npos ? 0 : at + 1;
}

} // namespace

std::size_t FindFieldPosition(std::string_view text, std::string_view name, std::size_t from) {
    from = std::max<std::size_t>(from, 1);
    const std::string unquoted = std::string(kNameIs) + std::string(name);
    std::size_t found = 0;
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
        if (at != 0 && (found == 0 || at < found))
            found = at;
    }
    return found;
}

FieldPositionIndex::FieldPositionIndex(std::string_view pageText, const std::vector<std::string>& names)
    : m_text(pageText), m_trie(1) {
    for (const std::string& name : names)
        Add(name);
    for (auto at = m_text.find(kNameIs); at != npos; at = m_text.find(kNameIs, at + 1)) {
        const std::size_t value = at + kNameIs.size();
        Collect(at, value, 0);
        if (value < m_text.size() && (m_text[value] == '"' || m_text[value] == '\''))
            Collect(at, value + 1, m_text[value]);
    }
}

void FieldPositionIndex::Add(const std::string& name) {
    if (m_ids.count(name))
        return;
    int node = 0;
    for (const char c : name) {
        const auto it = m_trie[node].next.find(c);
        if (it != m_trie[node].next.end()) {
            node = it->second;
            continue;
        }
        m_trie.emplace_back();
        const int added = static_cast<int>(m_trie.size() - 1);
        m_trie[node].next.emplace(c, added);
        node = added;
    }
    const int id = static_cast<int>(m_positions.size());
    m_trie[node].name = id;
    m_ids.emplace(name, id);
    m_positions.emplace_back();
}

// Walks the names that the text spells from `nameFrom` on; a name counts where it is followed by the
// closing quote, or unquoted (quote 0) by a word delimiter.
void FieldPositionIndex::Collect(std::size_t start, std::size_t nameFrom, char quote) {
    int node = 0;
    for (std::size_t k = nameFrom;; ++k) {
        if (k >= m_text.size())
            return;
        const char c = m_text[k];
        const int name = m_trie[node].name;
        if (name >= 0 && (quote ? c == quote : IsWordDelimiter(c))) {
            auto& positions = m_positions[name];
            if (positions.empty() || positions.back() != start + 1)
                positions.push_back(start + 1);
        }
        const auto it = m_trie[node].next.find(c);
        if (it == m_trie[node].next.end())
            return;
        node = it->second;
    }
}

std::size_t FieldPositionIndex::Find(std::string_view name, std::size_t from) const {
    const auto id = m_ids.find(std::string(name));
    if (id == m_ids.end())
        return FindFieldPosition(m_text, name, from);
    const auto& positions = m_positions[id->second];
    const auto at = std::lower_bound(positions.begin(), positions.end(), std::max<std::size_t>(from, 1));
    return at == positions.end() ? 0 : *at;
}

} // namespace ovra
