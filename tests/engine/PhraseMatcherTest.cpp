// The phrase matcher against a literal search on random texts, with phrases that overlap and repeat.

#include "engine/PhraseMatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

namespace ovra {
namespace {

// Ordered by start and then by phrase index, so the expected and the found lists sort into the
// same order.
struct Found {
    std::uint32_t phrase;
    std::size_t at;
    bool operator==(const Found&) const = default;
    bool operator<(const Found& other) const { return std::tie(at, phrase) < std::tie(other.at, other.phrase); }
};

// The text uses only the letters a to c, so short phrases repeat and overlap often.
std::string RandomText(std::mt19937& random, std::size_t length) {
    std::uniform_int_distribution<int> letter(0, 2);
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text += static_cast<char>('a' + letter(random));
    return text;
}

TEST(PhraseMatcherTest, EveryOccurrenceInTheOrderOfTheirEnds) {
    std::mt19937 random(25);
    for (int round = 0; round < 500; ++round) {
        std::vector<std::string> phrases;
        for (int p = 0; p < 1 + round % 8; ++p)
            phrases.push_back(RandomText(random, static_cast<std::size_t>(p % 4)));
        const std::string text = RandomText(random, 40);
        std::vector<Found> expected;
        for (std::uint32_t p = 0; p < phrases.size(); ++p) {
            // std::find returns the first equal phrase, so a repeated phrase is expected only
            // under its lowest index.
            if (phrases[p].empty() || std::find(phrases.begin(), phrases.end(), phrases[p]) != phrases.begin() + p)
                continue; // an empty phrase never occurs; a repeated one under its first index
            // Searching again from at + 1 finds overlapping occurrences too, so "aa" in "aaa" is
            // found at 0 and at 1.
            for (auto at = text.find(phrases[p]); at != std::string::npos; at = text.find(phrases[p], at + 1))
                expected.push_back({p, at});
        }
        const PhraseMatcher matcher(phrases);
        std::vector<PhraseMatcher::Occurrence> occurrences;
        matcher.FindAll(text, occurrences);
        std::vector<Found> found;
        std::size_t lastEnd = 0;
        for (const PhraseMatcher::Occurrence& o : occurrences) {
            const std::size_t end = o.at + phrases[o.phrase].size();
            EXPECT_GE(end, lastEnd) << "reported out of the order of their ends";
            lastEnd = end;
            found.push_back({o.phrase, o.at});
        }
        // The matcher reports occurrences in the order of their ends, not their starts, so both
        // lists are sorted before they are compared.
        std::sort(expected.begin(), expected.end());
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found, expected) << text << " round " << round;
    }
}

} // namespace
} // namespace ovra
