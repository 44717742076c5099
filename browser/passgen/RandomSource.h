#pragma once
// Random numbers for passwords: drawn from the operating system's random source (getrandom), each number
// uniform over its range (words that would favour the low numbers are drawn again). Tests put a source of
// their own in its place.

#include <cstdint>
#include <functional>

namespace ovra {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A number from 0 to bound - 1, every one equally likely; bound > 0.
    [[nodiscard]] virtual uint32_t Below(uint32_t bound) = 0;
};

class SystemRandom final : public RandomSource {
public:
    // `words` gives uniformly random 32-bit words: the system's random source unless a test passes its own.
    explicit SystemRandom(std::function<uint32_t()> words = {});
    uint32_t Below(uint32_t bound) override;

private:
    std::function<uint32_t()> m_words;
};

// One word from getrandom. Throws std::system_error when the system gives none.
[[nodiscard]] uint32_t SystemRandomWord();

} // namespace ovra
