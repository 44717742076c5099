#pragma once
// Where each field's name attribute stands in a page text: the position of the "n" of "name=" followed by
// the name unquoted (and then a word delimiter), in double quotes or in single quotes, whichever comes
// first at or after a start position. An index of the page's names answers each field in logarithmic
// time, so a page is scanned once however many fields it has.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ovra {

// The literal search: the first position at or after `from` (1-based) at which `name` stands, 0 when none.
[[nodiscard]] std::size_t FindFieldPosition(std::string_view pageText, std::string_view name, std::size_t from);

// Every place of a page text where one of a set of names stands, found in one pass over the text however the
// names overlap (an Aho-Corasick automaton over "name=" followed by each name unquoted and in either quote),
// so that a page whose names are prefixes of each other costs no more than any other.
class FieldPositionIndex {
public:
    // Indexes every place of `pageText` (which must outlive the index) where one of `names` stands.
    FieldPositionIndex(std::string_view pageText, const std::vector<std::string>& names);

    // The same as FindFieldPosition; names that were not indexed are searched for literally.
    [[nodiscard]] std::size_t Find(std::string_view name, std::size_t from) const;

private:
    // Unquoted names count only where a word delimiter follows, quoted ones wherever they stand; each form
    // has its own match lists and output links, so that a text position walks only what can match there.
    enum Form { kUnquoted, kQuoted, kForms };
    struct Match {
        int name;
        int next; // further match of the same node and form, -1 at the end
    };
    int AddPattern(std::string_view pattern);
    [[nodiscard]] int Child(int node, unsigned char c) const;
    void Link();
    void Scan();

    std::string_view m_text;
    // The automaton: edges by (node, byte), failure and output links, depth.
    // Edges in an open-addressing table (key (node << 8 | byte) + 1, 0 free): the scan looks up an edge
    // for every byte of the page, so the lookup must not chase pointers.
    std::vector<std::pair<std::uint64_t, int>> m_edges;
    std::size_t m_edgeCount = 0;
    void AddEdge(std::uint64_t key, int child);
    std::vector<int> m_fail;
    // Per form: the nearest node along the failure links that ends a pattern (-1 when none), and the first
    // match of each node (-1 when none).
    std::vector<int> m_output[kForms];
    std::vector<int> m_matches[kForms];
    std::vector<int> m_depth;
    std::vector<Match> m_matchList;
    std::unordered_map<std::string, int> m_ids;
    std::vector<std::vector<std::size_t>> m_positions; // per name id, ascending, 1-based
};

} // namespace ovra
