#pragma once
// Every occurrence of a fixed set of phrases in a text, found in one pass over the text (an Aho-Corasick
// automaton), so that a label costs about one scan however many phrases the rule list holds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

class PhraseMatcher {
public:
    struct Occurrence {
        std::uint32_t phrase; // index into the phrases the matcher was built from
        std::size_t at;       // 0-based position of the phrase's first character in the text
    };

    PhraseMatcher() = default;
    // The phrases are compared byte for byte. An empty phrase never occurs; a repeated one occurs under its
    // first index only.
    explicit PhraseMatcher(const std::vector<std::string>& phrases);

    // Replaces `found` with every occurrence in `text`, overlapping ones included, ordered by where they
    // end; occurrences of one phrase therefore stand in the order of their positions.
    void FindAll(std::string_view text, std::vector<Occurrence>& found) const;

private:
    static constexpr std::int32_t kNone = -1;
    struct Node {
        std::uint32_t firstEdge = 0; // the node's edges: m_edges[firstEdge, firstEdge + edgeCount), by byte
        std::uint32_t edgeCount = 0;
        std::int32_t fail = 0;       // the longest proper suffix that is a node
        std::int32_t output = kNone; // the node itself when it ends a phrase, else the nearest suffix that does
        std::int32_t phrase = kNone; // the phrase that ends here
        std::uint32_t length = 0;    // depth: the length of the phrase spelled to here
    };
    struct Edge {
        unsigned char byte;
        std::int32_t target;
    };
    [[nodiscard]] std::int32_t Child(std::int32_t node, unsigned char byte) const;
    [[nodiscard]] std::int32_t Step(std::int32_t node, unsigned char byte) const;

    std::vector<Node> m_nodes;
    std::vector<Edge> m_edges;
    std::int32_t m_rootStep[256] = {}; // the root's move for every byte: most bytes of a label start there
};

inline std::int32_t PhraseMatcher::Child(std::int32_t node, unsigned char byte) const {
    const Node& n = m_nodes[node];
    for (std::uint32_t e = n.firstEdge; e < n.firstEdge + n.edgeCount; ++e)
        if (m_edges[e].byte >= byte)
            return m_edges[e].byte == byte ? m_edges[e].target : kNone;
    return kNone;
}

inline std::int32_t PhraseMatcher::Step(std::int32_t node, unsigned char byte) const {
    for (; node != 0; node = m_nodes[node].fail)
        if (const std::int32_t child = Child(node, byte); child != kNone)
            return child;
    return m_rootStep[byte];
}

} // namespace ovra
