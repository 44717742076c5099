#pragma once
// Encrypted texts: the stored form `EncryptedText` of a value under a password, and the block-wise deciphering
// of a stream. An empty password means no encryption. Every call keeps its own key state, so threads may
// encrypt and decrypt at the same time.
//
// EncryptedText of a text T of n characters: "%-4d" of n, T, blanks up to a multiple of 16, each 16-byte block
// enciphered with RC6-32/20 (ECB), each byte written as two upper-case hexadecimal digits.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace ovra {

// The longest text whose length the 4-character length field can carry.
inline constexpr std::size_t kMaxEncryptedTextLength = 9999;

// The EncryptedText of Text under Key; Text when Key is empty. Empty when the text is longer than
// kMaxEncryptedTextLength (it is refused rather than cut, so no stored form loses part of a value silently).
[[nodiscard]] std::string EncryptString(std::string_view text, std::string_view key);

// The text stored in Hex; Hex when Key is empty. Bad or missing hexadecimal pairs read as blanks. A wrong
// key is not detected: the header is then almost never a number and the whole deciphered text comes back.
[[nodiscard]] std::string DecryptString(std::string_view hex, std::string_view key);

// Deciphers Count bytes of Source into Dest, 16 at a time; a trailing part of fewer than 16 bytes is neither
// read nor written. With an empty Key the Count bytes are copied. False when reading or writing failed (a
// source shorter than Count included); what was written stays in Dest.
[[nodiscard]] bool DecryptStream(std::ostream& dest, std::istream& source, std::string_view key, std::uint64_t count);

} // namespace ovra
