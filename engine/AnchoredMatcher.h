#pragma once
// Every place of a text where an anchor (such as "name=") is directly followed by one of the names of a
// NameTrie, found in one pass over the text, however the names overlap or hold the anchor themselves.
//
// An Aho-Corasick automaton of the phrases anchor + name, in little room: every phrase starts with the anchor,
// which cannot overlap itself, so the next shorter candidate of a place that ends a walk down the trie starts
// at an anchor inside the name walked so far. A name without the anchor in it therefore needs no failure link
// of its own (the walk ends, and the search goes on for the next anchor); only when some name holds the anchor
// are links kept, one per node of the trie.

#include "engine/NameTrie.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

class AnchoredMatcher {
public:
    struct Occurrence {
        std::uint32_t name; // index of the name in the trie's names
        std::size_t at;     // 0-based position of the anchor in the text
    };
    // The characters that may follow a name where it counts.
    using Followers = std::bitset<256>;

    // The trie must outlive the matcher. The anchor must not be empty nor overlap itself (no proper prefix of
    // it may also end it).
    AnchoredMatcher(std::string_view anchor, const NameTrie& trie);

    // Appends to `found` every occurrence in `text` after whose name some character follows that is one of
    // `followers`, in the order of where the names end.
    void Scan(std::string_view text, const Followers& followers, std::vector<Occurrence>& found) const;

private:
    struct Walk {
        bool walking = false; // on a node, the longest anchor + name prefix that ends the text so far
        NameTrie::Node node;
    };
    // The walk one character further: `text[i]`.
    void Step(Walk& walk, std::string_view text, std::size_t i) const;
    void Report(NameTrie::Node node, std::string_view text, std::size_t end, const Followers& followers,
                std::vector<Occurrence>& found) const;

    std::string m_anchor;
    const NameTrie& m_trie;
    // Per node number, when some name holds the anchor: where the walk goes on when no child matches (the
    // number of the node of the longest anchor + name prefix that ends its text after an anchor inside it;
    // kNone when none), and the nearest such node further down that chain at which a name ends (the stretch
    // it ends, kRootName for the root; kNone when none).
    static constexpr std::uint32_t kNone = UINT32_MAX;
    static constexpr std::uint32_t kRootName = UINT32_MAX - 1;
    [[nodiscard]] NameTrie::Node NameEnd(std::uint32_t output) const {
        return output == kRootName ? NameTrie::Root() : m_trie.StretchEnd(output);
    }
    std::vector<std::uint32_t> m_fail;
    std::vector<std::uint32_t> m_output;
};

} // namespace ovra
