#pragma once
// Encryption of the stored values of a profile's files: under a given password, or under the password of the
// current window's locked profile.

#include <string>
#include <string_view>

namespace ovra {

// Under Key when it is not empty; with an empty Key under the password of ThreadProfile while that profile is
// locked (an empty password, as after a refused one, leaves Text unchanged); otherwise Text unchanged.
[[nodiscard]] std::string EncryptValue(std::string_view text, std::string_view key);
[[nodiscard]] std::string DecryptValue(std::string_view text, std::string_view key);
// Whether EncryptValue(text, key) stores Text whole: false for a text too long for the cipher's length field
// (RC6.h) that would be encrypted, whose stored form would be empty.
[[nodiscard]] bool ValueFitsStore(std::string_view text, std::string_view key);

// Under exactly Key, whatever the window's profile; an empty Key leaves Text unchanged.
[[nodiscard]] std::string EncryptWithKey(std::string_view text, std::string_view key);
[[nodiscard]] std::string DecryptWithKey(std::string_view text, std::string_view key);

} // namespace ovra
