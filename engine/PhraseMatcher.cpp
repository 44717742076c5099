#include "engine/PhraseMatcher.h"

#include <algorithm>
#include <deque>

namespace ovra {

PhraseMatcher::PhraseMatcher(const std::vector<std::string>& phrases) {
    // The trie first, with unsorted child lists; then flattened into sorted edge runs.
    std::vector<std::vector<Edge>> children(1);
    m_nodes.emplace_back();
    for (std::size_t p = 0; p < phrases.size(); ++p) {
        if (phrases[p].empty())
            continue;
        std::int32_t node = 0;
        for (const char c : phrases[p]) {
            const auto byte = static_cast<unsigned char>(c);
            auto& edges = children[node];
            const auto edge =
                std::find_if(edges.begin(), edges.end(), [byte](const Edge& e) { return e.byte == byte; });
            if (edge != edges.end()) {
                node = edge->target;
                continue;
            }
            const auto child = static_cast<std::int32_t>(m_nodes.size());
            m_nodes.push_back({.length = m_nodes[node].length + 1});
            edges.push_back({byte, child});
            children.emplace_back();
            node = child;
        }
        if (m_nodes[node].phrase == kNone)
            m_nodes[node].phrase = static_cast<std::int32_t>(p);
    }
    for (std::size_t n = 0; n < m_nodes.size(); ++n) {
        auto& edges = children[n];
        std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.byte < b.byte; });
        m_nodes[n].firstEdge = static_cast<std::uint32_t>(m_edges.size());
        m_nodes[n].edgeCount = static_cast<std::uint32_t>(edges.size());
        m_edges.insert(m_edges.end(), edges.begin(), edges.end());
    }
    for (const Edge& edge : children[0])
        m_rootStep[edge.byte] = edge.target;

    // Failure and output links, breadth first: a node's failure target is shallower, so it is done before it.
    m_nodes[0].output = m_nodes[0].phrase;
    std::deque<std::int32_t> queue{0};
    while (!queue.empty()) {
        const std::int32_t node = queue.front();
        queue.pop_front();
        for (const Edge& edge : children[node]) {
            Node& child = m_nodes[edge.target];
            child.fail = node == 0 ? 0 : Step(m_nodes[node].fail, edge.byte);
            child.output = child.phrase != kNone ? edge.target : m_nodes[child.fail].output;
            queue.push_back(edge.target);
        }
    }
}

std::int32_t PhraseMatcher::Child(std::int32_t node, unsigned char byte) const {
    const Node& n = m_nodes[node];
    for (std::uint32_t e = n.firstEdge; e < n.firstEdge + n.edgeCount; ++e)
        if (m_edges[e].byte >= byte)
            return m_edges[e].byte == byte ? m_edges[e].target : kNone;
    return kNone;
}

std::int32_t PhraseMatcher::Step(std::int32_t node, unsigned char byte) const {
    for (; node != 0; node = m_nodes[node].fail)
        if (const std::int32_t child = Child(node, byte); child != kNone)
            return child;
    return m_rootStep[byte];
}

void PhraseMatcher::FindAll(std::string_view text, std::vector<Occurrence>& found) const {
    found.clear();
    if (m_nodes.empty())
        return;
    std::int32_t node = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        node = Step(node, static_cast<unsigned char>(text[i]));
        for (std::int32_t out = m_nodes[node].output; out != kNone; out = m_nodes[m_nodes[out].fail].output)
            found.push_back({static_cast<std::uint32_t>(m_nodes[out].phrase), i + 1 - m_nodes[out].length});
    }
}

} // namespace ovra
