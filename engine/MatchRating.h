#pragma once
// The score of one rule phrase in a field's label text.

#include <string_view>

namespace ovra {

// Every occurrence of Item in Text at 1-based position p adds (p / 100 + 0.3) * Weight, and a further
// 1.0 + p / 100 when the characters just before and just after it are both word delimiters (a position
// outside Text is none). Overlapping occurrences count; an empty Item or Text scores 0. The comparison is
// exact: callers lower-case both sides. Later positions weigh more, since the words nearest a field come last.
[[nodiscard]] double MatchRating(std::string_view item, std::string_view text, int weight);

} // namespace ovra
