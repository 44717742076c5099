#pragma once
// Where each field's name attribute stands in a page text: the position of the "n" of "name=" followed by
// the name unquoted (and then a word delimiter), in double quotes or in single quotes, whichever comes
// first at or after a start position. An index of the page's names answers each field in logarithmic
// time, so a page is scanned once however many fields it has.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ovra {

// The literal search: the first position at or after `from` (1-based) at which `name` stands, 0 when none.
[[nodiscard]] std::size_t FindFieldPosition(std::string_view pageText, std::string_view name, std::size_t from);

class FieldPositionIndex {
public:
    // Indexes every place of `pageText` (which must outlive the index) where one of `names` stands.
    FieldPositionIndex(std::string_view pageText, const std::vector<std::string>& names);

    // The same as FindFieldPosition; names that were not indexed are searched for literally.
    [[nodiscard]] std::size_t Find(std::string_view name, std::size_t from) const;

private:
    struct Node {
        std::unordered_map<char, int> next;
        int name = -1;
    };
    void Add(const std::string& name);
    void Collect(std::size_t start, std::size_t nameFrom, char quote);

    std::string_view m_text;
    std::vector<Node> m_trie;
    std::unordered_map<std::string, int> m_ids;
    std::vector<std::vector<std::size_t>> m_positions; // per name id, ascending, 1-based
};

} // namespace ovra
