/*
 * Builds a password by choosing one of five character classes per round from the random source,
 * with Draw taking a uniformly chosen character from that class's set. A round whose class is off
 * adds nothing, so the loop repeats until the clamped length is reached.
 */
#include "browser/passgen/PasswordGenerator.h"

#include <algorithm>

namespace ovra {
namespace {

char Draw(std::string_view set, RandomSource& random) {
    return set[random.Below(static_cast<uint32_t>(set.size()))];
}

} // namespace

std::string GeneratePassword(const PassGenOptions& options, RandomSource& random) {
    // Without this check no round could ever append, and the loop below would never end.
    if (!options.digits && !options.alpha && !options.symbols)
        return {};
    // A requested length of 0 becomes 1, and 300 becomes 256.
    const auto length = static_cast<std::size_t>(std::clamp(options.length, kMinPasswordLength, kMaxPasswordLength));
    std::string password;
    password.reserve(length);
    while (password.size() < length) {
        // Below(5) gives 0 to 4, so the cases run 1 to 5, and 5 falls to default, the digits.
        switch (random.Below(5) + 1) {
        case 1:
            if (options.alpha && options.letterCase == LetterCase::Lower)
                password += Draw(kLowerLetters, random);
            break;
        case 2:
            if (options.alpha && options.letterCase == LetterCase::Upper)
                password += Draw(kUpperLetters, random);
            break;
        case 3:
            if (options.alpha && options.letterCase == LetterCase::Misc)
                password += Draw(kMixedLetters, random);
            break;
        case 4:
            if (options.symbols)
                password += Draw(kSymbols, random);
            break;
        default:
            if (options.digits)
                password += Draw(kDigits, random);
            break;
        }
    }
    return password;
}

} // namespace ovra
