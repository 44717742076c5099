#pragma once
// A trie of a set of names that costs about what the names cost: a name adds one stretch of nodes (the part it
// does not share with the names before it in sorted order), whose characters are read from the name itself,
// so that a page's long field names are not copied node by node. Nodes are numbered densely, for tables kept
// beside the trie.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

class NameTrie {
public:
    // A place in the trie: the prefix of a name spelled from the root to there.
    struct Node {
        std::uint32_t run = kRoot; // the stretch it lies on, kRoot for the root, kNoRun for none
        std::uint32_t offset = 0;  // its place in the stretch
        [[nodiscard]] bool Valid() const { return run != kNoRun; }
        bool operator==(const Node&) const = default;
    };
    static constexpr std::uint32_t kRoot = UINT32_MAX - 1;
    static constexpr std::uint32_t kNoRun = UINT32_MAX;

    // The names, which must outlive the trie and stay as they are; of equal names the first counts.
    explicit NameTrie(const std::vector<std::string>& names);

    [[nodiscard]] static Node Root() { return {}; }
    // The node one character further, or an invalid one when no name goes on so.
    [[nodiscard]] Node Child(Node node, unsigned char c) const;
    // The node reached from `node` down its own stretch of the trie as far as `text` from `i` goes along it,
    // `i` moved past the characters taken: one step at a time but for the last, no node it passes ends a name.
    [[nodiscard]] Node FollowStretch(Node node, std::string_view text, std::size_t& i) const;
    // The index of the name that ends at the node, or -1.
    [[nodiscard]] std::int32_t NameAt(Node node) const;
    // The number of characters from the root to the node.
    [[nodiscard]] std::size_t Depth(Node node) const;
    // The node's number: 0 for the root, below NodeCount(); and the node of a number.
    [[nodiscard]] std::uint32_t Id(Node node) const;
    [[nodiscard]] Node NodeOf(std::uint32_t id) const;
    [[nodiscard]] std::uint32_t NodeCount() const { return m_nodeCount; }
    // The index of `name` among the names, or -1 when it is not one of them.
    [[nodiscard]] std::int32_t Find(std::string_view name) const;

    // The nodes one name added (every node but the root is of one stretch): those of depths start + 1 up to
    // the name's length on its path, the first a child of the node numbered parentId.
    struct Stretch {
        std::string_view name;
        std::uint32_t start;
        std::uint32_t parentId;
    };
    [[nodiscard]] std::uint32_t StretchCount() const { return static_cast<std::uint32_t>(m_runs.size()); }
    [[nodiscard]] Stretch StretchAt(std::uint32_t s) const {
        const Run& run = m_runs[s];
        return {std::string_view(run.label - run.start, run.start + run.length), run.start, run.parentId};
    }
    // The node of stretch s at `depth` (one of its depths), and its last node, where its name ends.
    [[nodiscard]] Node StretchNode(std::uint32_t s, std::size_t depth) const {
        return {s, static_cast<std::uint32_t>(depth - m_runs[s].start - 1)};
    }
    [[nodiscard]] Node StretchEnd(std::uint32_t s) const { return {s, m_runs[s].length - 1}; }

private:
    // The nodes a name added: one per character of label, each the child of the one before, the first the
    // child of the node at depth `start` on the name's path; the name ends at the last.
    struct Run {
        const char* label;
        std::uint32_t length;
        std::uint32_t start;
        std::uint32_t firstId;
        std::uint32_t name;
        std::uint32_t parentId;
        std::uint32_t branches = 0, branchesEnd = 0; // the branches off its nodes, in m_branches
    };
    // A child that does not continue its parent's stretch, by the parent's number and the character.
    struct Branch {
        std::uint32_t parentId;
        unsigned char c;
        std::uint32_t run;
    };

    std::vector<Run> m_runs;
    std::vector<Branch> m_branches; // ordered by parent and character
    std::uint32_t m_rootChild[256];
    std::int32_t m_emptyName = -1;
    std::uint32_t m_nodeCount = 1;
};

inline NameTrie::Node NameTrie::Child(Node node, unsigned char c) const {
    if (node.run == kRoot)
        return {m_rootChild[c], 0};
    const Run& run = m_runs[node.run];
    if (node.offset + 1 < run.length && static_cast<unsigned char>(run.label[node.offset + 1]) == c)
        return {node.run, node.offset + 1};
    const std::uint32_t parentId = run.firstId + node.offset;
    std::uint32_t low = run.branches, high = run.branchesEnd;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const Branch& b = m_branches[middle];
        if (b.parentId < parentId || (b.parentId == parentId && b.c < c))
            low = middle + 1;
        else
            high = middle;
    }
    if (low < run.branchesEnd && m_branches[low].parentId == parentId && m_branches[low].c == c)
        return {m_branches[low].run, 0};
    return {kNoRun, 0};
}

inline NameTrie::Node NameTrie::FollowStretch(Node node, std::string_view text, std::size_t& i) const {
    if (node.run == kRoot)
        return node;
    const Run& run = m_runs[node.run];
    std::uint32_t offset = node.offset;
    while (offset + 1 < run.length && i < text.size() && run.label[offset + 1] == text[i]) {
        ++offset;
        ++i;
    }
    return {node.run, offset};
}

inline std::int32_t NameTrie::NameAt(Node node) const {
    if (node.run == kRoot)
        return m_emptyName;
    const Run& run = m_runs[node.run];
    return node.offset + 1 == run.length ? static_cast<std::int32_t>(run.name) : -1;
}

inline std::size_t NameTrie::Depth(Node node) const {
    return node.run == kRoot ? 0 : m_runs[node.run].start + 1 + node.offset;
}

inline std::uint32_t NameTrie::Id(Node node) const {
    return node.run == kRoot ? 0 : m_runs[node.run].firstId + node.offset;
}

} // namespace ovra
