#include "engine/PhraseMatcher.h"

#include <algorithm>
#include <deque>
#include <span>

namespace ovra {

PhraseMatcher::PhraseMatcher(const std::vector<std::string>& phrases) {
    // The trie from the phrases in sorted order: each phrase shares with the one before it exactly the path
    // of their common prefix, and every node's children are made in the order of their bytes. So the trie
    // needs no child list per node, only its edges in the order made, which are then grouped by node.
    std::vector<std::uint32_t> order;
    for (std::size_t p = 0; p < phrases.size(); ++p)
        if (!phrases[p].empty())
            order.push_back(static_cast<std::uint32_t>(p));
    // Stable, so that of equal phrases the first index comes first.
    std::stable_sort(order.begin(), order.end(),
                     [&phrases](std::uint32_t a, std::uint32_t b) { return phrases[a] < phrases[b]; });
    struct Made {
        std::int32_t parent;
        Edge edge;
    };
    std::vector<Made> made;
    m_nodes.emplace_back();
    std::vector<std::int32_t> path{0}; // the nodes of the previous phrase, by depth
    std::string_view previous;
    for (const std::uint32_t p : order) {
        const std::string& phrase = phrases[p];
        const auto shared = static_cast<std::size_t>(
            std::mismatch(previous.begin(), previous.end(), phrase.begin(), phrase.end()).first - previous.begin());
        path.resize(shared + 1);
        for (std::size_t depth = shared; depth < phrase.size(); ++depth) {
            const auto child = static_cast<std::int32_t>(m_nodes.size());
            m_nodes.push_back({.length = static_cast<std::uint32_t>(depth + 1)});
            made.push_back({path[depth], {static_cast<unsigned char>(phrase[depth]), child}});
            path.push_back(child);
        }
        if (m_nodes[path.back()].phrase == kNone)
            m_nodes[path.back()].phrase = static_cast<std::int32_t>(p);
        previous = phrase;
    }
    // The edges grouped by node, each node's in the order made, which is the order of their bytes.
    for (const Made& m : made)
        ++m_nodes[m.parent].edgeCount;
    std::uint32_t first = 0;
    for (Node& node : m_nodes) {
        node.firstEdge = first;
        first += node.edgeCount;
    }
    m_edges.resize(made.size());
    std::vector<std::uint32_t> placed(m_nodes.size(), 0);
    for (const Made& m : made)
        m_edges[m_nodes[m.parent].firstEdge + placed[m.parent]++] = m.edge;
    const auto edgesOf = [this](std::int32_t node) {
        const Node& n = m_nodes[node];
        return std::span<const Edge>(m_edges.data() + n.firstEdge, n.edgeCount);
    };
    for (const Edge& edge : edgesOf(0))
        m_rootStep[edge.byte] = edge.target;

    // Failure and output links, breadth first: a node's failure target is shallower, so it is done before it.
    std::deque<std::int32_t> queue{0};
    while (!queue.empty()) {
        const std::int32_t node = queue.front();
        queue.pop_front();
        for (const Edge& edge : edgesOf(node)) {
            Node& child = m_nodes[edge.target];
            child.fail = node == 0 ? 0 : Step(m_nodes[node].fail, edge.byte);
            child.output = child.phrase != kNone ? edge.target : m_nodes[child.fail].output;
            queue.push_back(edge.target);
        }
    }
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
