#include "engine/FieldPositions.h"

#include "core/WordDelimiters.h"
#include "engine/PhraseMatcher.h"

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
    : m_text(pageText) {
    // Three phrases per name, in the order unquoted, double, single quotes: phrase p is a form of name p / 3.
    std::vector<std::string> phrases;
    std::vector<bool> unquoted;
    for (const std::string& name : names) {
        if (!m_ids.emplace(name, static_cast<int>(m_positions.size())).second)
            continue;
        m_positions.emplace_back();
        phrases.push_back(std::string(kNameIs) + name);
        phrases.push_back(std::string(kNameIs) + '"' + name + '"');
        phrases.push_back(std::string(kNameIs) + '\'' + name + '\'');
        unquoted.insert(unquoted.end(), {true, false, false});
    }
    const PhraseMatcher matcher(phrases, unquoted);
    // A name counts unquoted only where a word delimiter follows it (and something follows at all).
    matcher.Scan(
        pageText, [pageText](std::size_t end) { return end < pageText.size() && IsWordDelimiter(pageText[end]); },
        [this](const PhraseMatcher::Occurrence& found) { m_positions[found.phrase / 3].push_back(found.at + 1); });
    for (auto& positions : m_positions) {
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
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
