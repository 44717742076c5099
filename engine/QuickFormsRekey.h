#pragma once
// Re-encrypting a profile's quick-form files as a whole when the profile's key changes (locked, unlocked, or
// copied under another password): every value of every section, section and key names untouched.

#include <string>
#include <string_view>

namespace ovra {

// The INI text with every value deciphered under `oldKey` and enciphered under `newKey` (an empty key stands
// for plain values). Throws std::runtime_error naming `fileName`, the section and the key when a value is
// too long to be enciphered, so that no value is ever stored cut.
[[nodiscard]] std::string RekeyIniText(const std::string& fileName, std::string_view text, std::string_view oldKey,
                                       std::string_view newKey);

} // namespace ovra
