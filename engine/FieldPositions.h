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

// Every place of a page text where one of a set of names stands, found in one pass over the text however the
// names overlap (a phrase matcher over "name=" followed by each name unquoted and in either quote, the
// unquoted forms checked for the delimiter after them), so that a page whose names are prefixes of each other
// costs no more than any other.
class FieldPositionIndex {
public:
    // Indexes every place of `pageText` (which must outlive the index) where one of `names` stands.
    FieldPositionIndex(std::string_view pageText, const std::vector<std::string>& names);

    // The same as FindFieldPosition; names that were not indexed are searched for literally.
    [[nodiscard]] std::size_t Find(std::string_view name, std::size_t from) const;

private:
    std::string_view m_text;
    std::unordered_map<std::string, int> m_ids;
    std::vector<std::vector<std::size_t>> m_positions; // per name id, ascending, 1-based
};

} // namespace ovra
