#include "core/RC6.h"
#include "core/RC6Cipher.h"

#include <cryptopp/rc6.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace ovra {
namespace {

std::vector<std::uint8_t> RandomBytes(std::mt19937& rng, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(rng());
    return bytes;
}

// Crypto++ admits keys of 16 to 32 bytes through its checked interface; its unchecked key setup runs the same
// published schedule on the 64-byte key blocks (and other lengths) that the stored form uses.
CryptoPP::RC6::Encryption Reference(const std::uint8_t* key, std::size_t size) {
    CryptoPP::RC6::Encryption cipher;
    cipher.UncheckedSetKey(key, static_cast<unsigned>(size), CryptoPP::g_nullNameValuePairs);
    return cipher;
}

// Crypto++'s RC6 runs 20 rounds by default and reads the words little-endian, as the published algorithm does.
TEST(RC6AgainstCryptopp, RandomKeysAndBlocks) {
    std::mt19937 rng(20260101);
    for (const std::size_t keySize : {16u, 24u, 32u, 64u, 5u, 255u}) {
        for (int round = 0; round < 20; ++round) {
            const std::vector<std::uint8_t> key = RandomBytes(rng, keySize);
            const std::vector<std::uint8_t> plain = RandomBytes(rng, 16 * 9);

            CryptoPP::RC6::Encryption reference = Reference(key.data(), key.size());
            std::vector<std::uint8_t> expected(plain.size());
            for (std::size_t b = 0; b < plain.size(); b += 16)
                reference.ProcessBlock(plain.data() + b, expected.data() + b);

            RC6Cipher cipher;
            cipher.KeyScheduleRaw(key);
            std::vector<std::uint8_t> data = plain;
            cipher.EncryptBlocks(data.data(), data.size());
            ASSERT_EQ(data, expected) << "key size " << keySize;
            cipher.DecryptBlocks(data.data(), data.size());
            ASSERT_EQ(data, plain) << "key size " << keySize;
        }
    }
}

// The stored form is the reference cipher under the prepared 64-byte key block.
TEST(RC6AgainstCryptopp, StoredFormUsesThePreparedKeyBlock) {
    const std::string password = "a password of some length";
    RC6Cipher prepared;
    prepared.SetKey(password);
    const auto& words = prepared.KeyBlock();
    std::uint8_t keyBlock[64];
    for (std::size_t i = 0; i < 16; ++i)
        for (std::size_t k = 0; k < 4; ++k)
            keyBlock[4 * i + k] = static_cast<std::uint8_t>(words[i] >> (8 * k));

    const std::string text = "Value with more than one block of text";
    std::string plain = std::to_string(text.size()) + "  " + text;
    plain.append((16 - plain.size() % 16) % 16, ' ');
    CryptoPP::RC6::Encryption reference = Reference(keyBlock, sizeof keyBlock);
    std::string expected;
    for (std::size_t b = 0; b < plain.size(); b += 16) {
        std::uint8_t out[16];
        reference.ProcessBlock(reinterpret_cast<const std::uint8_t*>(plain.data() + b), out);
        for (std::uint8_t byte : out) {
            expected += "0123456789ABCDEF"[byte >> 4];
            expected += "0123456789ABCDEF"[byte & 15];
        }
    }
    EXPECT_EQ(EncryptString(text, password), expected);
}

} // namespace
} // namespace ovra
