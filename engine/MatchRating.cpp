/*
 * Scores a phrase in a text by summing, over each occurrence found, a position-weighted amount
 * plus a bonus when delimiters flank it.
 */
#include "engine/MatchRating.h"

#include "core/WordDelimiters.h"

namespace ovra {

void AddOccurrenceRating(double& rating, std::string_view text, std::size_t at, std::size_t length, int weight) {
    // At 0-based position 4, p is 5, so weight 2 adds (0.05 + 0.3) * 2 = 0.7.
    const double p = static_cast<double>(at + 1);
    rating += (p / 100 + 0.3) * weight;
    const std::size_t after = at + length;
    const bool delimited =
        at > 0 && IsWordDelimiter(text[at - 1]) && after < text.size() && IsWordDelimiter(text[after]);
    if (delimited)
        rating += 1.0 + p / 100;
}

double MatchRating(std::string_view item, std::string_view text, int weight) {
    if (item.empty() || text.empty())
        return 0.0;
    double rating = 0.0;
    // Searching again from at + 1 counts overlaps: "aa" in "aaa" scores at 0 and at 1.
    for (std::size_t at = text.find(item); at != std::string_view::npos; at = text.find(item, at + 1))
        AddOccurrenceRating(rating, text, at, item.size(), weight);
    return rating;
}

} // namespace ovra
