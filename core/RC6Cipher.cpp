/*
 * Implements RC6 with 32-bit words over the key state of RC6Cipher. SetKey stores the password and
 * folds it into a 16-word key block. KeySchedule expands that block, or KeyScheduleRaw expands
 * given bytes, into 44 subkeys, and the block calls read only those subkeys. SetKey alone leaves
 * the subkeys as they were, so a schedule must run before any block call. Blocks go through
 * templates that process N blocks side by side: N is 1 for single blocks and 8 for the bulk of a
 * buffer, and words are little-endian on any host.
 */
#include "core/RC6Cipher.h"

#include "core/SecureWipe.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ovra {
namespace {

// Starting value and fixed step of the subkey table that KeyScheduleRaw fills before mixing the
// key in.
constexpr std::uint32_t kP32 = 0xB7E15163;
constexpr std::uint32_t kQ32 = 0x9E3779B9;

// Reads four bytes at any alignment through memcpy and swaps them on big-endian hosts, so p[0] is
// always the lowest byte of the word.
std::uint32_t LoadLE(const std::uint8_t* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    if constexpr (std::endian::native == std::endian::big)
        w = __builtin_bswap32(w);
    return w;
}

// Inverse of LoadLE: the lowest byte of the word lands at p[0] whatever the host order.
void StoreLE(std::uint8_t* p, std::uint32_t w) {
    if constexpr (std::endian::native == std::endian::big)
        w = __builtin_bswap32(w);
    std::memcpy(p, &w, 4);
}

// The published round function f(x) = (x * (2x + 1)) <<< lg(w).
inline std::uint32_t F(std::uint32_t x) {
    return std::rotl(x * (2 * x + 1), 5);
}

// N blocks in lockstep: the rounds of one block form a long dependency chain, so interleaving independent
// blocks keeps the multiplier and the rotate units busy. Four rounds per step rename A, B, C, D instead of
// moving them.
template <std::size_t N> void EncryptInterleaved(const std::uint32_t* s, std::uint8_t* data) {
    std::uint32_t a[N], b[N], c[N], d[N];
    // B and D take subkeys 0 and 1 before the rounds, and A and C take the last two, 42 and 43,
    // after them.
    for (std::size_t n = 0; n < N; ++n) {
        const std::uint8_t* p = data + 16 * n;
        a[n] = LoadLE(p);
        b[n] = LoadLE(p + 4) + s[0];
        c[n] = LoadLE(p + 8);
        d[n] = LoadLE(p + 12) + s[1];
    }
#define OVRA_RC6_ROUND(A, B, C, D, K)                                                                                  \
    for (std::size_t n = 0; n < N; ++n) {                                                                              \
        const std::uint32_t t = F(B[n]);                                                                               \
        const std::uint32_t u = F(D[n]);                                                                               \
        A[n] = ROL(A[n] ^ t, u) + s[K];                                                                                \
        C[n] = ROL(C[n] ^ u, t) + s[(K) + 1];                                                                          \
    }
    // Five passes of four rounds make the 20 rounds, and pass r uses subkeys 2r to 2r+7: r = 1
    // takes 2 to 9 and r = 17 takes 34 to 41, which leaves 42 and 43 for the output. The stepping
    // assumes kRounds is a multiple of 4.
    for (int r = 1; r <= RC6Cipher::kRounds; r += 4) {
        OVRA_RC6_ROUND(a, b, c, d, 2 * r)
        OVRA_RC6_ROUND(b, c, d, a, 2 * r + 2)
        OVRA_RC6_ROUND(c, d, a, b, 2 * r + 4)
        OVRA_RC6_ROUND(d, a, b, c, 2 * r + 6)
    }
#undef OVRA_RC6_ROUND
    for (std::size_t n = 0; n < N; ++n) {
        std::uint8_t* p = data + 16 * n;
        StoreLE(p, a[n] + s[42]);
        StoreLE(p + 4, b[n]);
        StoreLE(p + 8, c[n] + s[43]);
        StoreLE(p + 12, d[n]);
    }
}

// Mirror of EncryptInterleaved: the output subkeys come off A and C first, the rounds run from the
// last subkeys down, and S[0] and S[1] come off B and D at the end.
template <std::size_t N> void DecryptInterleaved(const std::uint32_t* s, std::uint8_t* data) {
    std::uint32_t a[N], b[N], c[N], d[N];
    for (std::size_t n = 0; n < N; ++n) {
        const std::uint8_t* p = data + 16 * n;
        a[n] = LoadLE(p) - s[42];
        b[n] = LoadLE(p + 4);
        c[n] = LoadLE(p + 8) - s[43];
        d[n] = LoadLE(p + 12);
    }
    // Round i undoes A = ((A ^ t) <<< u) + S[2i], C = ((C ^ u) <<< t) + S[2i+1] after the words were rotated
    // back, so the roles of the four variables cycle the other way.
#define OVRA_RC6_UNROUND(A, B, C, D, K)                                                                                \
    for (std::size_t n = 0; n < N; ++n) {                                                                              \
        const std::uint32_t u = F(D[n]);                                                                               \
        const std::uint32_t t = F(B[n]);                                                                               \
        C[n] = ROR(C[n] - s[(K) + 1], t) ^ u;                                                                          \
        A[n] = ROR(A[n] - s[K], u) ^ t;                                                                                \
    }
    // r = 20 undoes rounds 20 to 17 with subkeys 41 down to 34, and r = 4 ends on subkeys 2 and 3.
    for (int r = RC6Cipher::kRounds; r >= 1; r -= 4) {
        OVRA_RC6_UNROUND(d, a, b, c, 2 * r)
        OVRA_RC6_UNROUND(c, d, a, b, 2 * r - 2)
        OVRA_RC6_UNROUND(b, c, d, a, 2 * r - 4)
        OVRA_RC6_UNROUND(a, b, c, d, 2 * r - 6)
    }
#undef OVRA_RC6_UNROUND
    for (std::size_t n = 0; n < N; ++n) {
        std::uint8_t* p = data + 16 * n;
        StoreLE(p, a[n]);
        StoreLE(p + 4, b[n] - s[0]);
        StoreLE(p + 8, c[n]);
        StoreLE(p + 12, d[n] - s[1]);
    }
}

constexpr std::size_t kLanes = 8;

using BlockRoutine = void (*)(const std::uint32_t*, std::uint8_t*);

// Runs Lanes over groups of kLanes blocks (128 bytes) and Single over the rest, so 400 bytes are
// three groups of eight plus one single block. A size that is not whole blocks throws before any
// byte changes, and size 0 does nothing.
template <BlockRoutine Lanes, BlockRoutine Single>
void ProcessBlocks(const std::uint32_t* s, std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kBlock = RC6Cipher::kBlockSize;
    if (size % kBlock != 0)
        throw std::invalid_argument("RC6: " + std::to_string(size) + " bytes are not whole 16-byte blocks");
    std::size_t pos = 0;
    for (; pos + kLanes * kBlock <= size; pos += kLanes * kBlock)
        Lanes(s, data + pos);
    for (; pos < size; pos += kBlock)
        Single(s, data + pos);
}

} // namespace

RC6Cipher::~RC6Cipher() {
    SecureWipe(m_keyText);
    SecureWipe(m_keyBlock.data(), sizeof m_keyBlock);
    SecureWipe(m_subkeys.data(), sizeof m_subkeys);
}

// The old key text is wiped before it is replaced, and the subkeys stay untouched until a schedule
// runs.
void RC6Cipher::SetKey(std::string_view password) {
    SecureWipe(m_keyText);
    m_keyText.assign(password);
    m_keyBlock.fill(0);
    PrepareKey();
}

void RC6Cipher::PrepareKey() {
    // The password repeated cyclically up to the next multiple of 64 bytes (a multiple stays as it is).
    // The buffer is sized once and wiped: a growing copy would leave the password in freed blocks.
    const std::size_t n = m_keyText.size();
    // For example, 10 bytes give 64, 64 stay 64 and 70 give 128. An empty key text gives an empty
    // buffer, so the loop never computes i % 0.
    std::string p((n + kKeyBlockSize - 1) / kKeyBlockSize * kKeyBlockSize, '\0');
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = m_keyText[i % n];
    // Cleared again because PrepareKey can be called on its own, and the fold below assumes it
    // starts from zero words.
    m_keyBlock.fill(0);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(p.data());
    // Word k folds into slot k % 16, and a first fold into a zero slot just stores the word. A
    // 64-byte buffer gives each slot one word, and a 128-byte buffer folds two words into each
    // slot.
    for (std::size_t k = 0; k < p.size() / 4; ++k) {
        const std::uint32_t w = LoadLE(bytes + 4 * k);
        std::uint32_t& slot = m_keyBlock[k % 16];
        slot = ROL(slot, w) ^ w;
    }
    SecureWipe(p);
}

void RC6Cipher::KeySchedule() {
    // The key block as 64 little-endian bytes, the form KeyScheduleRaw takes; it is wiped once the
    // schedule has run.
    std::uint8_t key[kKeyBlockSize];
    for (std::size_t i = 0; i < 16; ++i)
        StoreLE(key + 4 * i, m_keyBlock[i]);
    KeyScheduleRaw(key);
    SecureWipe(key, sizeof key);
}

void RC6Cipher::KeyScheduleRaw(std::span<const std::uint8_t> key) {
    if (key.size() > 255)
        throw std::invalid_argument("RC6: a key of " + std::to_string(key.size()) + " bytes is too long");
    // At least one key word, so j % c stays defined for an empty key. The 64 words of l hold 256
    // bytes, so the 255-byte limit keeps i / 4 inside the array.
    const std::size_t c = std::max<std::size_t>(1, (key.size() + 3) / 4);
    std::uint32_t l[64] = {};
    for (std::size_t i = 0; i < key.size(); ++i)
        l[i / 4] |= std::uint32_t{key[i]} << (8 * (i % 4));

    // Fills the table from the starting constant in equal steps, wrapping modulo 2^32.
    m_subkeys[0] = kP32;
    for (std::size_t i = 1; i < kSubkeyCount; ++i)
        m_subkeys[i] = m_subkeys[i - 1] + kQ32;

    std::uint32_t a = 0, b = 0;
    std::size_t i = 0, j = 0;
    // Three passes over the longer of the subkey table and the key words: a 64-byte key has c =
    // 16, so 3 * 44 = 132 steps mix each subkey three times.
    const std::size_t steps = 3 * std::max(c, kSubkeyCount);
    for (std::size_t s = 0; s < steps; ++s) {
        // a and b carry each mixed subkey and key word into the next step, so the steps depend on
        // running in this order.
        a = m_subkeys[i] = ROL(m_subkeys[i] + a + b, 3);
        b = l[j] = ROL(l[j] + a + b, a + b);
        i = (i + 1) % kSubkeyCount;
        j = (j + 1) % c;
    }
    SecureWipe(l, sizeof l);
}

void RC6Cipher::EncryptBlock(std::uint8_t* block) const {
    // A single block goes through the one-lane form of the interleaved routine.
    EncryptInterleaved<1>(m_subkeys.data(), block);
}

void RC6Cipher::DecryptBlock(std::uint8_t* block) const {
    DecryptInterleaved<1>(m_subkeys.data(), block);
}

void RC6Cipher::EncryptBlocks(std::uint8_t* data, std::size_t size) const {
    ProcessBlocks<EncryptInterleaved<kLanes>, EncryptInterleaved<1>>(m_subkeys.data(), data, size);
}

void RC6Cipher::DecryptBlocks(std::uint8_t* data, std::size_t size) const {
    ProcessBlocks<DecryptInterleaved<kLanes>, DecryptInterleaved<1>>(m_subkeys.data(), data, size);
}

} // namespace ovra
