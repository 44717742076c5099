#pragma once
// Where each field's name attribute stands in a page text: the position of the "n" of "name=" followed by
// the name unquoted (and then a word delimiter), in double quotes or in single quotes, whichever comes
// first at or after a start position. An index of the page's names, built once for the page, answers each
// field from a list of its places: the text is scanned once for each way of writing the attribute (unquoted,
// in double quotes, in single quotes), however many fields the page has.

#include "engine/NameTrie.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

// The literal search: the first position at or after `from` (1-based) at which `name` stands, 0 when none.
[[nodiscard]] std::size_t FindFieldPosition(std::string_view pageText, std::string_view name, std::size_t from);

// Every place of a page text where one of a set of names stands, found in one pass over the text for each of
// the three forms (a matcher of "name=" followed by a name, by "name=\"" and by "name='"; the unquoted form
// counted where a word delimiter follows, the quoted ones where their quote does), however the names overlap,
// so that a page whose names are prefixes of each other costs no more than any other. The index keeps the
// names once and little beside them.
class FieldPositionIndex {
public:
    // Indexes every place of `pageText` (which must outlive the index) where one of `names` stands.
    FieldPositionIndex(std::string_view pageText, std::vector<std::string> names);
    FieldPositionIndex(const FieldPositionIndex&) = delete;
    FieldPositionIndex& operator=(const FieldPositionIndex&) = delete;

    // The same as FindFieldPosition; names that were not indexed are searched for literally.
    [[nodiscard]] std::size_t Find(std::string_view name, std::size_t from) const;

private:
    std::string_view m_text;
    std::vector<std::string> m_names;
    NameTrie m_trie;                                   // over m_names
    std::vector<std::vector<std::size_t>> m_positions; // per name, ascending, 1-based
};

} // namespace ovra
