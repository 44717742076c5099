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
    : m_text(pageText) {
    AddPattern({}); // the root
    for (const std::string& name : names) {
        if (m_ids.count(name))
            continue;
        const int id = static_cast<int>(m_positions.size());
        m_ids.emplace(name, id);
        m_positions.emplace_back();
        const std::string unquoted = std::string(kNameIs) + name;
        const std::pair<std::string, Form> patterns[] = {{unquoted, kUnquoted},
                                                         {std::string(kNameIs) + '"' + name + '"', kQuoted},
                                                         {std::string(kNameIs) + '\'' + name + '\'', kQuoted}};
        for (const auto& [pattern, form] : patterns) {
            const int node = AddPattern(pattern);
            m_matchList.push_back({id, m_matches[form][node]});
            m_matches[form][node] = static_cast<int>(m_matchList.size() - 1);
        }
    }
    Link();
    Scan();
    for (auto& positions : m_positions) {
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    }
}

namespace {
std::size_t Slot(std::uint64_t key, std::size_t mask) {
    return (key * 0x9E3779B97F4A7C15ull >> 20) & mask;
}
} // namespace

int FieldPositionIndex::Child(int node, unsigned char c) const {
    if (m_edges.empty())
        return -1;
    const std::uint64_t key = ((static_cast<std::uint64_t>(node) << 8) | c) + 1;
    const std::size_t mask = m_edges.size() - 1;
    for (std::size_t slot = Slot(key, mask);; slot = (slot + 1) & mask) {
        if (m_edges[slot].first == key)
            return m_edges[slot].second;
        if (m_edges[slot].first == 0)
            return -1;
    }
}

void FieldPositionIndex::AddEdge(std::uint64_t key, int child) {
    if (2 * (m_edgeCount + 1) > m_edges.size()) {
        std::vector<std::pair<std::uint64_t, int>> old(std::max<std::size_t>(64, 2 * m_edges.size()));
        old.swap(m_edges);
        m_edgeCount = 0;
        for (const auto& [k, v] : old)
            if (k != 0)
                AddEdge(k - 1, v);
    }
    const std::uint64_t stored = key + 1;
    const std::size_t mask = m_edges.size() - 1;
    std::size_t slot = Slot(stored, mask);
    while (m_edges[slot].first != 0)
        slot = (slot + 1) & mask;
    m_edges[slot] = {stored, child};
    ++m_edgeCount;
}

// The node that spells `pattern`, with the nodes on its way added as needed.
int FieldPositionIndex::AddPattern(std::string_view pattern) {
    const auto addNode = [this](int depth) {
        m_fail.push_back(0);
        for (int form = 0; form < kForms; ++form) {
            m_output[form].push_back(-1);
            m_matches[form].push_back(-1);
        }
        m_depth.push_back(depth);
        return static_cast<int>(m_depth.size() - 1);
    };
    if (m_depth.empty())
        return addNode(0);
    int node = 0;
    for (const char ch : pattern) {
        const auto c = static_cast<unsigned char>(ch);
        int next = Child(node, c);
        if (next < 0) {
            next = addNode(m_depth[node] + 1);
            AddEdge((static_cast<std::uint64_t>(node) << 8) | c, next);
        }
        node = next;
    }
    return node;
}

// Failure links (the longest proper suffix of a node's text that is also a node) and output links, shallower
// nodes first so that every shorter node is linked before the nodes that lead to it. Each node's parent and
// byte are read back from its edge, so that the trie keeps no child lists of its own.
void FieldPositionIndex::Link() {
    const std::size_t nodes = m_depth.size();
    std::vector<unsigned char> label(nodes, 0);
    std::vector<int> parent(nodes, 0);
    for (const auto& [key, child] : m_edges)
        if (key != 0) {
            label[child] = static_cast<unsigned char>((key - 1) & 0xFF);
            parent[child] = static_cast<int>((key - 1) >> 8);
        }
    // The nodes by depth (a counting sort: depths are short and many nodes share them).
    std::vector<int> firstOfDepth(static_cast<std::size_t>(*std::max_element(m_depth.begin(), m_depth.end())) + 2, 0);
    for (const int depth : m_depth)
        ++firstOfDepth[static_cast<std::size_t>(depth) + 1];
    for (std::size_t d = 1; d < firstOfDepth.size(); ++d)
        firstOfDepth[d] += firstOfDepth[d - 1];
    std::vector<int> byDepth(nodes);
    for (std::size_t node = 0; node < nodes; ++node)
        byDepth[static_cast<std::size_t>(firstOfDepth[static_cast<std::size_t>(m_depth[node])]++)] =
            static_cast<int>(node);
    for (const int child : byDepth) {
        if (child == 0)
            continue;
        int fail = m_fail[parent[child]];
        int target = Child(fail, label[child]);
        while (target < 0 && fail != 0) {
            fail = m_fail[fail];
            target = Child(fail, label[child]);
        }
        m_fail[child] = target >= 0 && target != child ? target : 0;
        const int f = m_fail[child];
        for (int form = 0; form < kForms; ++form)
            m_output[form][child] = m_matches[form][f] >= 0 ? f : m_output[form][f];
    }
}

void FieldPositionIndex::Scan() {
    int state = 0;
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        const auto c = static_cast<unsigned char>(m_text[i]);
        int next = Child(state, c);
        while (next < 0 && state != 0) {
            state = m_fail[state];
            next = Child(state, c);
        }
        state = next < 0 ? 0 : next;
        // A name counts unquoted only where a word delimiter follows it (and something follows at all).
        const bool delimited = i + 1 < m_text.size() && IsWordDelimiter(m_text[i + 1]);
        for (int form = delimited ? kUnquoted : kQuoted; form < kForms; ++form) {
            const auto& matches = m_matches[form];
            const auto& output = m_output[form];
            for (int node = matches[state] >= 0 ? state : output[state]; node >= 0; node = output[node]) {
                const std::size_t start = i + 2 - static_cast<std::size_t>(m_depth[node]); // 1-based
                for (int m = matches[node]; m >= 0; m = m_matchList[m].next)
                    m_positions[m_matchList[m].name].push_back(start);
            }
        }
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
