/*
 * Tests the password generator: the sizes of its character sets, how the system random source maps
 * 32-bit words into a range, and how switched-off classes and out-of-range lengths are handled. It
 * also checks how evenly characters and classes are drawn. ListedRandom answers each Below() call
 * from a fixed list, so a test decides every class and character drawn. SeededRandom feeds the
 * system source from a fixed-seed engine, so the statistical test sees the same passwords on every
 * run.
 */
#include "browser/passgen/PasswordGenerator.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>

namespace ovra {
namespace {

// Answers Below() from a list, so a test can pick the classes and characters.
class ListedRandom final : public RandomSource {
public:
    explicit ListedRandom(std::deque<uint32_t> answers) : m_answers(std::move(answers)) {}
    // Each call takes the next answer in order, and that answer must be below the bound the
    // generator asked for.
    uint32_t Below(uint32_t bound) override {
        EXPECT_FALSE(m_answers.empty());
        const uint32_t answer = m_answers.front();
        m_answers.pop_front();
        EXPECT_LT(answer, bound);
        return answer;
    }

private:
    std::deque<uint32_t> m_answers;
};

// The system source over a fixed stream of words, so statistical checks always see the same passwords.
SystemRandom SeededRandom() {
    // The engine lives in the mutable lambda and advances on each call; every SeededRandom starts
    // again from the same seed.
    return SystemRandom([engine = std::mt19937(20261217)]() mutable { return static_cast<uint32_t>(engine()); });
}

// True when every character of the password is in the set; an empty password passes.
bool OnlyFrom(const std::string& password, std::string_view set) {
    return password.find_first_not_of(set) == std::string::npos;
}

TEST(PasswordGenerator, CharacterSets) {
    // 31 symbols, the space among them, and 52 letters, 26 of each case.
    EXPECT_EQ(kSymbols.size(), 31u);
    EXPECT_NE(kSymbols.find(' '), std::string_view::npos);
    EXPECT_EQ(kMixedLetters.size(), 52u);
}

TEST(PasswordGenerator, SystemSourceDrawsAgainRatherThanFavourLowNumbers) {
    // 2^32 = 429496729 * 10 + 6: the words from 4294967290 up would make 0 to 5 likelier than 6 to 9.
    std::deque<uint32_t> words{0xFFFFFFFFu, 4294967290u, 4294967289u};
    // The first two words are at or above 4294967290 and are passed over. 4294967289 is accepted
    // and gives 9, its remainder by 10, and the emptied list shows exactly three words were drawn.
    SystemRandom random([&words] {
        const uint32_t word = words.front();
        words.pop_front();
        return word;
    });
    EXPECT_EQ(random.Below(10), 9u);
    EXPECT_TRUE(words.empty());
    SystemRandom system;
    EXPECT_LT(system.Below(5), 5u);
}

TEST(PasswordGenerator, SwitchedOffClassesAppendNothing) {
    PassGenOptions options;
    options.length = 2;
    options.alpha = false;
    // symbols (off), digit 7, lower-case letters (off: no letters), digit 0.
    ListedRandom random({3, 4, 7, 0, 4, 0});
    EXPECT_EQ(GeneratePassword(options, random), "70");
}

TEST(PasswordGenerator, Table) {
    struct Case {
        const char* what;
        PassGenOptions options;
        size_t length;
        std::string allowed;
    };
    const std::string letters(kMixedLetters);
    // Lengths are held to 1 through 256, so 0 gives 1 and 300 gives 256; with no set ticked the
    // password is empty.
    const Case cases[] = {
        {"defaults", {}, 8, letters + std::string(kDigits)},
        {"length 1", {1}, 1, letters + std::string(kDigits)},
        {"length 256", {256}, 256, letters + std::string(kDigits)},
        {"length above the range", {300}, 256, letters + std::string(kDigits)},
        {"length 0", {0}, 1, letters + std::string(kDigits)},
        {"digits only", {40, LetterCase::Misc, true, false, false}, 40, std::string(kDigits)},
        {"symbols only", {40, LetterCase::Misc, false, false, true}, 40, std::string(kSymbols)},
        {"upper case", {40, LetterCase::Upper, false, true, false}, 40, std::string(kUpperLetters)},
        {"lower case", {40, LetterCase::Lower, false, true, false}, 40, std::string(kLowerLetters)},
        {"no set ticked", {40, LetterCase::Misc, false, false, false}, 0, ""},
    };
    SystemRandom random;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string password = GeneratePassword(c.options, random);
        EXPECT_EQ(password.size(), c.length);
        EXPECT_TRUE(OnlyFrom(password, c.allowed)) << password;
    }
}

TEST(PasswordGenerator, EveryCharacterAndGroupGetsItsShare) {
    auto random = SeededRandom();
    PassGenOptions upper{200, LetterCase::Upper, false, true, false};
    std::map<char, int> seen;
    for (int i = 0; i < 20; ++i)
        for (char c : GeneratePassword(upper, random))
            ++seen[c];
    EXPECT_EQ(seen.size(), 26u) << "every upper-case letter, M included";

    PassGenOptions all{kMaxPasswordLength, LetterCase::Misc, true, true, true};
    std::string password;
    while (password.size() < 3000)
        password += GeneratePassword(all, random);
    // Whole passwords are appended, so the text usually passes 3000 and is cut back to exactly
    // 3000. Each of the three classes should then hold about 1000, and the bounds allow 150 either
    // way.
    password.resize(3000);
    int letters = 0, digits = 0, symbols = 0;
    bool blank = false;
    for (char c : password) {
        letters += kMixedLetters.find(c) != std::string_view::npos;
        digits += kDigits.find(c) != std::string_view::npos;
        symbols += kSymbols.find(c) != std::string_view::npos;
        blank = blank || c == ' ';
    }
    EXPECT_TRUE(blank);
    for (int share : {letters, digits, symbols}) {
        EXPECT_GT(share, 850);
        EXPECT_LT(share, 1150);
    }
}

} // namespace
} // namespace ovra
