#pragma once
// The block cipher RC6-32/20 (32-bit words, 20 rounds, 16-byte blocks) and the password-to-key preparation of
// the encrypted texts. One object holds one key's state; make one per call so that threads never share it.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ovra {

// 32-bit rotations by a count taken modulo 32.
[[nodiscard]] constexpr std::uint32_t ROL(std::uint32_t value, std::uint32_t count) {
    return std::rotl(value, static_cast<int>(count & 31));
}
[[nodiscard]] constexpr std::uint32_t ROR(std::uint32_t value, std::uint32_t count) {
    return std::rotr(value, static_cast<int>(count & 31));
}

class RC6Cipher {
public:
    static constexpr std::size_t kBlockSize = 16;
    static constexpr int kRounds = 20;
    static constexpr std::size_t kKeyBlockSize = 64;
    static constexpr std::size_t kSubkeyCount = 2 * kRounds + 4;

    RC6Cipher() = default;
    // The key text, key block and subkeys are wiped.
    ~RC6Cipher();
    RC6Cipher(const RC6Cipher&) = delete;
    RC6Cipher& operator=(const RC6Cipher&) = delete;

    // Stores the password as key text, clears the key block and prepares it from the password.
    void SetKey(std::string_view password);
    // Folds the key text into the 64-byte key block (the password repeated cyclically to a multiple of 64).
    void PrepareKey();
    // The published key schedule over the 64-byte key block.
    void KeySchedule();
    // The published key schedule over raw key bytes of any length up to 255 (16, 24, 32 in the published
    // test vectors); the key block is not used.
    void KeyScheduleRaw(std::span<const std::uint8_t> key);

    // One 16-byte block in place; words are little-endian, bytes 0-3 are A and bytes 12-15 are D.
    void EncryptBlock(std::uint8_t* block) const;
    void DecryptBlock(std::uint8_t* block) const;
    // Whole blocks in place in electronic-codebook order; size must be a multiple of 16.
    void EncryptBlocks(std::uint8_t* data, std::size_t size) const;
    void DecryptBlocks(std::uint8_t* data, std::size_t size) const;

    [[nodiscard]] const std::array<std::uint32_t, 16>& KeyBlock() const { return m_keyBlock; }

private:
    std::string m_keyText;
    std::array<std::uint32_t, 16> m_keyBlock{};
    std::array<std::uint32_t, kSubkeyCount> m_subkeys{};
};

} // namespace ovra
