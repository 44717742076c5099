#pragma once
// The score of one rule phrase in a field's label text.

#include <cstddef>
#include <string_view>

namespace ovra {

// Every occurrence of Item in Text at 1-based position p adds (p / 100 + 0.3) * Weight, and a further
// 1.0 + p / 100 when the characters just before and just after it are both word delimiters (a position
// outside Text is none). Overlapping occurrences count; an empty Item or Text scores 0. The comparison is
// exact: callers lower-case both sides. Later positions weigh more, since the words nearest a field come last.
[[nodiscard]] double MatchRating(std::string_view item, std::string_view text, int weight);

// Adds to `rating` what one occurrence of an item of `length` characters at 0-based `at` in Text is worth, as
// MatchRating counts it; callers that find the occurrences themselves add them in the order of their
// positions, so that the sum is the same to the last bit.
void AddOccurrenceRating(double& rating, std::string_view text, std::size_t at, std::size_t length, int weight);

} // namespace ovra
