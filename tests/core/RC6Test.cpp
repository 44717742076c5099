/*
 * Tests the RC6 block cipher and the hex text encryption built on it. Tests use the cipher
 * directly: they set a password with SetKey and then call KeySchedule, or pass raw key bytes to
 * KeyScheduleRaw, and only then encipher or decipher blocks. The hex helpers and
 * EncipherRaw/DecipherRaw let tests see or build the plain blocks behind a stored form. The
 * EncryptString tests pin that form down: upper-case hex of 16-byte blocks whose plain text starts
 * with a 4-character length header and is padded with blanks. An empty key passes text through
 * unchanged. DecryptStream is checked for whole-block output and for its failure results.
 */
#include "core/RC6.h"
#include "core/RC6Cipher.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

namespace ovra {
namespace {

// Reads pairs of hex digits in either case. An odd last digit is dropped, so "abc" gives the
// single byte 0xAB.
std::vector<std::uint8_t> FromHex(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// Uses upper-case digits, high half first, so results compare directly with the published cipher
// values and with the stored forms.
std::string ToHex(const std::uint8_t* bytes, std::size_t size) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (std::size_t i = 0; i < size; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex;
}

// The plain blocks behind a stored form, header and padding included.
std::string DecipherRaw(std::string_view hex, std::string_view key) {
    // Prepares the key with the same SetKey-then-KeySchedule steps that the round-trip checks
    // expect EncryptString to use.
    RC6Cipher cipher;
    cipher.SetKey(key);
    cipher.KeySchedule();
    std::vector<std::uint8_t> bytes = FromHex(hex);
    cipher.DecryptBlocks(bytes.data(), bytes.size());
    return std::string(bytes.begin(), bytes.end());
}

// The stored form of arbitrary plain blocks, to build headers that EncryptString never writes.
std::string EncipherRaw(std::string plain, std::string_view key) {
    RC6Cipher cipher;
    cipher.SetKey(key);
    cipher.KeySchedule();
    // plain is taken by value and enciphered in place through its buffer. Its size must be a whole
    // number of 16-byte blocks; callers pass 16 or 48 bytes.
    auto* bytes = reinterpret_cast<std::uint8_t*>(plain.data());
    cipher.EncryptBlocks(bytes, plain.size());
    return ToHex(bytes, plain.size());
}

// Keys of 32, 48 and 64 hex digits give keys of 16, 24 and 32 bytes. Key and plain are written in
// lower case, while cipher is in upper case.
struct PublishedVector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// The RC6-32/20 test vectors published with the algorithm, for 16, 24 and 32-byte keys.
const PublishedVector kPublished[] = {
    {"00000000000000000000000000000000", "00000000000000000000000000000000", "8FC3A53656B1F778C129DF4E9848A41E"},
    {"0123456789abcdef0112233445566778", "02132435465768798a9bacbdcedfe0f1", "524E192F4715C6231F51F6367EA43F18"},
    {"000000000000000000000000000000000000000000000000", "00000000000000000000000000000000",
     "6CD61BCB190B30384E8A3F168690AE82"},
    {"0123456789abcdef0112233445566778899aabbccddeeff0", "02132435465768798a9bacbdcedfe0f1",
     "688329D019E505041E52E92AF95291D4"},
    {"0000000000000000000000000000000000000000000000000000000000000000", "00000000000000000000000000000000",
     "8F5FBD0510D15FA893FA3FDA6E857EC2"},
    {"0123456789abcdef0112233445566778899aabbccddeeff01032547698badcfe", "02132435465768798a9bacbdcedfe0f1",
     "C8241816F0D7E48920AD16A1674E5D48"},
};

TEST(RC6Cipher, PublishedVectorsEncryptAndDecrypt) {
    for (const auto& v : kPublished) {
        SCOPED_TRACE(v.key);
        RC6Cipher cipher;
        // KeyScheduleRaw takes the key bytes as given and skips the password preparation of
        // SetKey, so the published values apply unchanged.
        cipher.KeyScheduleRaw(FromHex(v.key));
        std::vector<std::uint8_t> block = FromHex(v.plain);
        cipher.EncryptBlock(block.data());
        EXPECT_EQ(ToHex(block.data(), 16), v.cipher);
        cipher.DecryptBlock(block.data());
        // The plain text also goes through FromHex and ToHex, so its lower-case digits can be
        // compared with the upper-case result.
        EXPECT_EQ(ToHex(block.data(), 16), ToHex(FromHex(v.plain).data(), 16));
    }
}

TEST(RC6Cipher, ManyBlocksMatchOneBlockAtATime) {
    // 7 blocks: the interleaved path for the first four and the single path for the rest.
    RC6Cipher cipher;
    cipher.KeyScheduleRaw(FromHex(kPublished[5].key));
    std::vector<std::uint8_t> data(7 * 16);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 37 + 11);
    std::vector<std::uint8_t> single = data;
    for (std::size_t b = 0; b < 7; ++b)
        cipher.EncryptBlock(single.data() + 16 * b);
    std::vector<std::uint8_t> many = data;
    cipher.EncryptBlocks(many.data(), many.size());
    EXPECT_EQ(many, single);
    cipher.DecryptBlocks(many.data(), many.size());
    EXPECT_EQ(many, data);
    // 17 bytes are not a whole number of 16-byte blocks, so EncryptBlocks throws.
    EXPECT_THROW(cipher.EncryptBlocks(many.data(), 17), std::invalid_argument);
}

TEST(RC6Cipher, RotationsTakeTheCountModulo32) {
    // Rotating 0x80000001 left by 1 moves the top bit to bit 0 and bit 0 to bit 1, giving 3. A
    // count of 33 acts as 1, and a count of 32 acts as 0.
    EXPECT_EQ(ROL(0x80000001u, 1), 0x00000003u);
    EXPECT_EQ(ROL(0x80000001u, 33), 0x00000003u);
    EXPECT_EQ(ROR(0x00000003u, 1), 0x80000001u);
    EXPECT_EQ(ROR(0x12345678u, 32), 0x12345678u);
}

// Only SetKey runs here, with no schedule. KeyBlock returns the prepared 64-byte key as 16 words.
std::array<std::uint32_t, 16> KeyBlockOf(std::string_view password) {
    RC6Cipher cipher;
    cipher.SetKey(password);
    return cipher.KeyBlock();
}

TEST(RC6Cipher, PreparedKeyRepeatsAndFoldsThePassword) {
    const std::string p64(64, 'q');
    const std::string word = "Tr0ub4dor&3"; // 11 characters: 44 doubled still fits in 64 bytes
    // These equalities hold if the password is repeated to fill 64 bytes. A doubled password
    // repeats with the same period, so it yields the same block as long as the doubled length
    // stays within 64; 32 doubled to exactly 64 still matches.
    EXPECT_EQ(KeyBlockOf(word), KeyBlockOf(word + word));
    const std::string p32 = "abcdefghijklmnopqrstuvwxyz012345";
    EXPECT_EQ(KeyBlockOf(p32), KeyBlockOf(p32 + p32));
    // Doubled past 64 characters, the second group of 64 folds in and the key changes.
    const std::string p33 = p32 + "6";
    EXPECT_NE(KeyBlockOf(p33), KeyBlockOf(p33 + p33));

    // 64 characters are taken unchanged: the key block is the password's bytes.
    const std::string exact = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+/";
    const auto block = KeyBlockOf(exact);
    // The 16 words are read back as their 64 bytes in memory order.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()), 64), exact);
    // 65 characters grow to 128 and give another key than the first 64 alone.
    EXPECT_NE(KeyBlockOf(exact + "!"), KeyBlockOf(exact));

    // EncryptString prepares its key the same way, so the doubled word gives the same hex. 65 'q'
    // characters differ from 64 even though repetition alone would make both all 'q', so only the
    // folding beyond 64 can tell them apart.
    EXPECT_EQ(EncryptString("same key", word), EncryptString("same key", word + word));
    EXPECT_NE(EncryptString("same key", p64 + "q"), EncryptString("same key", p64));
}

// Frozen stored forms: a change here would make every locked profile unreadable.
TEST(EncryptedText, GoldenStoredForms) {
    // The stored lengths follow from the 4-character header. 12 characters plus 4 make one block
    // and 32 digits. 27 characters plus 4 make 31 bytes, hence two blocks and 64 digits. The empty
    // text still takes one block.
    EXPECT_EQ(EncryptString("Jane Example", "s3cret"), "CB1DD03D11A593D3F01DB92EEC399149");
    EXPECT_EQ(EncryptString("4 Elm Street, Springfield  ", "correct horse battery staple"),
              "BF4431D4B51DF91C6E12E3739E95D6873C3CAEFC661E23358A5E87E040ACFA4E");
    EXPECT_EQ(EncryptString("", "s3cret"), "25C70AEB9D1870BEEB6898926C58262D");
}

TEST(EncryptedText, EmptyKeyPassesTextUnchanged) {
    // With an empty key nothing is enciphered, so the text need not be hex. 20000 bytes pass,
    // whereas with a key anything longer than 9999 characters is refused.
    EXPECT_EQ(EncryptString("plain value", ""), "plain value");
    EXPECT_EQ(DecryptString("not hex at all", ""), "not hex at all");
    std::string big(20000, 'x');
    EXPECT_EQ(EncryptString(big, ""), big);
}

TEST(EncryptedText, LengthsAndRoundTrips) {
    struct Case {
        std::string text;
        std::size_t digits;
    };
    // The digit count is twice the bytes of the text plus the 4-character header, rounded up to a
    // multiple of 16. For example, 9999 characters give 10003 bytes, so 626 blocks and 32 * 626
    // digits.
    const Case cases[] = {
        {"", 32},
        {"123456789012", 32},      // 12 + 4 fills one block exactly
        {"1234567890123", 64},     // 13 needs a second block
        {"ends in blanks   ", 64}, // the header restores the blanks
        {std::string("\0\x01\xff\x80", 4), 32},
        {std::string(9999, 'z'), 32 * 626},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        const std::string hex = EncryptString(c.text, "pw");
        EXPECT_EQ(hex.size(), c.digits);
        EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_EQ(DecryptString(hex, "pw"), c.text);
    }
    // The header is the decimal length padded with blanks to 4 characters, and blanks pad the last
    // block. So 0 plus 15 blanks fill 16 bytes; "13", two blanks, 13 characters and 15 blanks fill
    // 32.
    EXPECT_EQ(DecipherRaw(EncryptString("", "pw"), "pw"), "0" + std::string(15, ' '));
    EXPECT_EQ(DecipherRaw(EncryptString("1234567890123", "pw"), "pw"), "13  1234567890123" + std::string(15, ' '));
}

TEST(EncryptedText, TooLongTextIsRefused) {
    // 10000 characters is one more than the longest accepted text. Refusal gives an empty string,
    // which cannot be confused with the 32 digits of an enciphered empty text.
    EXPECT_EQ(EncryptString(std::string(10000, 'a'), "pw"), "");
    EXPECT_EQ(EncryptString(std::string(1 << 20, 'a'), "pw"), "");
}

TEST(EncryptedText, WrongKeyGivesTheWholeBlockText) {
    const std::string hex = EncryptString("secret value", "right");
    const std::string wrong = DecryptString(hex, "wrong");
    // Under the wrong key the header deciphers to no number, so the whole deciphered text comes
    // back. That is 16 bytes for one block, and 32 for the 21 characters of the longer text plus
    // its header.
    EXPECT_EQ(wrong.size(), 16u);
    EXPECT_NE(wrong, "secret value");
    EXPECT_EQ(DecryptString(EncryptString("a longer secret value", "right"), "wrong").size(), 32u);
}

TEST(EncryptedText, HexOfEitherCaseAndMalformedHex) {
    const std::string hex = EncryptString("mixed case hex", "key");
    std::string lower = hex;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(DecryptString(lower, "key"), "mixed case hex");

    // A first block whose header is no number, so the whole deciphered text comes back and shows every byte.
    const std::string first = "XXXXabcdefghijkl";
    const std::string firstHex = EncipherRaw(first, "key");
    const std::string secondHex = EncipherRaw("0123456789abcdef", "key");
    // Deciphers exactly one 16-byte block with the same key preparation, to compute what
    // DecryptString should return for each repaired piece.
    const auto decipherBytes = [](std::string raw) {
        RC6Cipher cipher;
        cipher.SetKey("key");
        cipher.KeySchedule();
        cipher.DecryptBlock(reinterpret_cast<std::uint8_t*>(raw.data()));
        return raw;
    };
    const auto bytesOf = [](std::string_view digits) {
        const std::vector<std::uint8_t> bytes = FromHex(digits);
        return std::string(bytes.begin(), bytes.end());
    };
    struct Case {
        const char* what;
        std::string hex;
        std::string expected;
    };
    // Each expected text deciphers the block as DecryptString should repair it. 8 digits give 4
    // bytes plus 12 blank bytes; the lone digit a gives byte 10 plus 15 blanks; ZZ or 0G each
    // become one blank byte.
    const Case cases[] = {
        {"short last piece: completed with blanks", firstHex + secondHex.substr(0, 8),
         first + decipherBytes(bytesOf(secondHex.substr(0, 8)) + std::string(12, ' '))},
        {"single last digit: a one-digit number", firstHex + "a", first + decipherBytes("\x0a" + std::string(15, ' '))},
        {"bad pair: a blank", "ZZ" + firstHex.substr(2), decipherBytes(" " + bytesOf(firstHex.substr(2)))},
        {"half-bad pair: a blank", firstHex.substr(0, 30) + "0G", decipherBytes(bytesOf(firstHex.substr(0, 30)) + " ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecryptString(c.hex, "key"), c.expected);
    }
}

TEST(EncryptedText, HeaderDecidesWhatComesBack) {
    struct Case {
        std::string plain;
        std::string expected;
    };
    // The first 4 characters form the header, trimmed and read as a signed number. A positive n
    // gives at most n of the 12 following characters, and zero or a negative count gives nothing.
    // Anything that is not a whole number, such as 1 2 with its inner blank, returns all 16
    // characters.
    const Case cases[] = {
        {"5   abcdefghijkl", "abcde"},
        {" 3\t abcdefghijkl", "abc"}, // trimmed of blanks and control characters
        {"+2  abcdefghijkl", "ab"},
        {"40  abcdefghijkl", "abcdefghijkl"}, // fewer when the text is shorter
        {"0   abcdefghijkl", ""},
        {"-7  abcdefghijkl", ""},
        {"1 2 abcdefghijkl", "1 2 abcdefghijkl"}, // no number: everything, header included
        {"    abcdefghijkl", "    abcdefghijkl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(DecryptString(EncipherRaw(c.plain, "k"), "k"), c.expected);
    }
    EXPECT_EQ(DecryptString("", "k"), "");
    // A megabyte of hexadecimal text is deciphered, not refused.
    EXPECT_EQ(DecryptString(std::string(1 << 20, 'F'), "k").size(), (1u << 20) / 2);
}

TEST(EncryptedText, ThreadsEncryptAtOnce) {
    // The expected forms are made on one thread first. Each worker then writes only its own slot
    // of got, so any wrong hex or "mismatch" points at interference between concurrent calls.
    std::vector<std::string> expected;
    for (int t = 0; t < 8; ++t)
        expected.push_back(EncryptString("value " + std::to_string(t), "key " + std::to_string(t)));
    std::vector<std::string> got(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t, &got] {
            for (int i = 0; i < 500; ++i) {
                const std::string key = "key " + std::to_string(t);
                const std::string hex = EncryptString("value " + std::to_string(t), key);
                got[t] = DecryptString(hex, key) == "value " + std::to_string(t) ? hex : "mismatch";
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(got, expected);
}

TEST(DecryptStream, WholeBlocksOnlyAndCopyWithoutKey) {
    // Builds three plain blocks of 48 bytes. source40 keeps their first 40 bytes: two whole blocks
    // and 8 more.
    const std::vector<std::uint8_t> raw =
        FromHex(EncipherRaw("first block 1234second block 567third block 890A", "key"));
    const std::string source40(raw.begin(), raw.begin() + 40);
    struct Case {
        const char* what;
        const char* key;
        std::uint64_t count;
        bool ok;
        std::string written;
    };
    // With a key, only whole blocks are deciphered and written, so 8 trailing bytes are dropped
    // and a count of 40 still succeeds. Without a key, bytes are copied as they are. A count
    // beyond the source reports false after writing what did arrive.
    const Case cases[] = {
        {"40 bytes with a key: two blocks", "key", 40, true, "first block 1234second block 567"},
        {"40 bytes without a key: copied", "", 40, true, source40},
        {"source shorter than the count: the blocks that arrived", "key", 48, false,
         "first block 1234second block 567"},
        {"source shorter than the count, no key", "", 41, false, source40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::istringstream in(source40);
        std::ostringstream out;
        EXPECT_EQ(DecryptStream(out, in, c.key, c.count), c.ok);
        EXPECT_EQ(out.str(), c.written);
    }

    std::istringstream in(source40);
    std::ostringstream broken;
    // An output stream already in the bad state makes DecryptStream report false.
    broken.setstate(std::ios::badbit);
    EXPECT_FALSE(DecryptStream(broken, in, "key", 32));
}

} // namespace
} // namespace ovra
