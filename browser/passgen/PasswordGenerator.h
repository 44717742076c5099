#pragma once
// The password generator's rule: pick one of five classes at random (lower-case, upper-case and mixed-case
// letters, symbols, digits); a pick whose class is switched off appends nothing. The three letter classes
// share the letters switch and only the one of the selected case can append, so letters, symbols and digits,
// when ticked, each get one pick in five. Picks go on until the password has its length.

#include "browser/passgen/RandomSource.h"

#include <string>
#include <string_view>

namespace ovra {

inline constexpr std::string_view kLowerLetters = "qwertyuiopasdfghjklzxcvbnm";
inline constexpr std::string_view kUpperLetters = "QWERTYUIOPASDFGHJKLZXCVBNM";
inline constexpr std::string_view kMixedLetters = "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM";
// 31 symbols, a blank among them.
inline constexpr std::string_view kSymbols = "!@#$%^&*()_+|\\=-<>.,/?'; :\"][}{";
inline constexpr std::string_view kDigits = "0123456789";

inline constexpr int kMinPasswordLength = 1;
inline constexpr int kMaxPasswordLength = 256;

enum class LetterCase { Upper, Lower, Misc };

struct PassGenOptions {
    int length = 8; // held to 1..256
    LetterCase letterCase = LetterCase::Misc;
    bool digits = true;
    bool alpha = true;
    bool symbols = false;
};

// A password of exactly the length; empty when no set is ticked.
[[nodiscard]] std::string GeneratePassword(const PassGenOptions& options, RandomSource& random);

} // namespace ovra
