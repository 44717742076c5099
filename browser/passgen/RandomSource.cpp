#include "browser/passgen/RandomSource.h"

#include <sys/random.h>

#include <cerrno>
#include <system_error>

namespace ovra {

uint32_t SystemRandomWord() {
    uint32_t word = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&word);
    std::size_t got = 0;
    while (got < sizeof word) {
        const ssize_t n = getrandom(bytes + got, sizeof word - got, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "cannot read the system's random source");
        }
        got += static_cast<std::size_t>(n);
    }
    return word;
}

SystemRandom::SystemRandom(std::function<uint32_t()> words)
    : m_words(words ? std::move(words) : std::function<uint32_t()>(SystemRandomWord)) {}

uint32_t SystemRandom::Below(uint32_t bound) {
    // The largest multiple of bound that fits in 2^32: words at or above it would make the remainders below
    // 2^32 mod bound more likely than the others.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % bound);
    uint32_t word = m_words();
    while (word >= limit)
        word = m_words();
    return word % bound;
}

} // namespace ovra
