/*
 * Encrypts text with a key into uppercase hexadecimal and back, and decrypts a stream. The text
 * gets a four-character decimal length header and blank padding to whole cipher blocks before
 * encryption; decryption rebuilds the bytes from hex and uses the header to cut the padding off.
 * An empty key passes data through unchanged, and any exception gives an empty result or false.
 */
#include "core/RC6.h"

#include "core/RC6Cipher.h"
#include "core/SecureWipe.h"
#include "platform/text/AnsiText.h"
#include "platform/text/HexDigit.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <istream>
#include <memory>
#include <ostream>
#include <vector>

namespace ovra {
namespace {

constexpr std::size_t kBlock = RC6Cipher::kBlockSize;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Byte i of a block from the hexadecimal piece: a pair of digits, a single last digit, or a blank when the
// pair is missing or not hexadecimal.
std::uint8_t HexByte(std::string_view piece, std::size_t i) {
    // Each byte takes two digits, so byte i starts at digit 2*i.
    const std::size_t at = 2 * i;
    if (at >= piece.size())
        return ' ';
    const int high = HexDigitValue(piece[at]);
    if (at + 1 == piece.size())
        return high < 0 ? ' ' : static_cast<std::uint8_t>(high);
    const int low = HexDigitValue(piece[at + 1]);
    if (high < 0 || low < 0)
        return ' ';
    return static_cast<std::uint8_t>(high * 16 + low);
}

// The length in the header: the first four characters trimmed, read as a decimal integer with an optional sign.
bool ParseHeader(std::string_view plain, long& n) {
    const std::string header = Trim(plain.substr(0, 4));
    std::string_view digits = header;
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    // std::from_chars takes a '-' but no '+', so one leading '+' is cut off here and a second one
    // fails.
    if (digits.empty() || digits.front() == '+')
        return false;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole trimmed header must be read: "12x" fails.
    return ec == std::errc() && end == digits.data() + digits.size();
}

} // namespace

std::string EncryptString(std::string_view text, std::string_view key) {
    if (key.empty())
        return std::string(text);
    // Text that is too long gives an empty result, not a truncated one.
    if (text.size() > kMaxEncryptedTextLength)
        return {};
    try {
        RC6Cipher cipher;
        cipher.SetKey(key);
        cipher.KeySchedule();

        char header[8];
        // The length, left-justified and padded with blanks to four characters: 12 becomes "12  ",
        // which ParseHeader trims back.
        std::snprintf(header, sizeof header, "%-4d", static_cast<int>(text.size()));
        std::string plain = header;
        plain.append(text);
        // The outer modulo keeps an aligned size unpadded; with a 16-byte block, 4 + 10 = 14 bytes
        // gain 2 blanks and 32 bytes gain none.
        plain.append((kBlock - plain.size() % kBlock) % kBlock, ' ');
        auto* bytes = reinterpret_cast<std::uint8_t*>(plain.data());
        cipher.EncryptBlocks(bytes, plain.size());

        std::string hex(2 * plain.size(), '0');
        for (std::size_t i = 0; i < plain.size(); ++i) {
            hex[2 * i] = kHexDigits[bytes[i] >> 4];
            hex[2 * i + 1] = kHexDigits[bytes[i] & 15];
        }
        SecureWipe(plain);
        return hex;
    } catch (...) {
        return {};
    }
}

std::string DecryptString(std::string_view hex, std::string_view key) {
    if (key.empty())
        return std::string(hex);
    try {
        RC6Cipher cipher;
        cipher.SetKey(key);
        cipher.KeySchedule();

        // The digits are cut into pieces of one block each, rounding up: with a 16-byte block, 70
        // digits give 3 blocks.
        const std::size_t blocks = (hex.size() + 2 * kBlock - 1) / (2 * kBlock);
        std::string plain(blocks * kBlock, ' ');
        auto* bytes = reinterpret_cast<std::uint8_t*>(plain.data());
        for (std::size_t b = 0; b < blocks; ++b) {
            // The last piece may be short; HexByte fills the bytes it lacks with blanks.
            const std::string_view piece = hex.substr(b * 2 * kBlock, 2 * kBlock);
            for (std::size_t i = 0; i < kBlock; ++i)
                bytes[b * kBlock + i] = HexByte(piece, i);
        }
        cipher.DecryptBlocks(bytes, plain.size());

        long n = 0;
        if (!ParseHeader(plain, n))
            return plain;
        // A length of zero or less gives empty text; a length past the end is clipped by substr.
        std::string text = n <= 0 ? std::string() : plain.substr(4, static_cast<std::size_t>(n));
        SecureWipe(plain);
        return text;
    } catch (...) {
        return {};
    }
}

bool DecryptStream(std::ostream& dest, std::istream& source, std::string_view key, std::uint64_t count) {
    try {
        std::unique_ptr<RC6Cipher> cipher;
        if (!key.empty()) {
            cipher = std::make_unique<RC6Cipher>();
            cipher->SetKey(key);
            cipher->KeySchedule();
            // With a key only whole blocks count: with a 16-byte block, 40 bytes become 32.
            count -= count % kBlock;
        }
        // Whole blocks are read in larger chunks; the result is the same as one block at a time, also when the
        // source ends early: the whole blocks that arrived are still written.
        std::vector<char> buffer(256 * kBlock);
        while (count > 0) {
            const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(count, buffer.size()));
            source.read(buffer.data(), static_cast<std::streamsize>(chunk));
            auto got = static_cast<std::size_t>(source.gcount());
            if (cipher) {
                // A short read drops its partial block, since only whole blocks can be decrypted.
                got -= got % kBlock;
                cipher->DecryptBlocks(reinterpret_cast<std::uint8_t*>(buffer.data()), got);
            }
            if (!dest.write(buffer.data(), static_cast<std::streamsize>(got)))
                return false;
            // After a short read, whatever arrived is written and the result is false.
            if (got < chunk)
                return false;
            count -= chunk;
        }
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace ovra
