#pragma once
// Re-encrypting a profile's quick-form files as a whole when the profile's key changes (locked, unlocked, or
// copied under another password): every value of every section, section and key names untouched.

#include <functional>
#include <string>
#include <string_view>

namespace ovra {

// Writes a file's new content, replacing it atomically; throws naming the file when it cannot.
using FileWriter = std::function<void(const std::string& path, std::string_view bytes)>;

// The INI text with every value deciphered under `oldKey` and enciphered under `newKey` (an empty key stands
// for plain values). Throws std::runtime_error naming `fileName`, the section and the key when a value is
// too long to be enciphered, so that no value is ever stored cut.
[[nodiscard]] std::string RekeyIniText(const std::string& fileName, std::string_view text, std::string_view oldKey,
                                       std::string_view newKey);

// Rewrites the sites file and the forms file of `profile` (each only when it exists) from `oldKey` to
// `newKey`, all or nothing. Both files stay locked against every other writer from the first read until
// `thenWhileLocked` has returned, so a value recorded meanwhile waits and is then written under the new key
// by a writer that has been told (the caller notifies after this returns). `thenWhileLocked` runs after
// both files are written, for the caller's own file of the same change; when it throws, or a file cannot be
// written, every file already rewritten gets its former bytes back and the error goes to the caller.
void RekeyQuickFormsFiles(std::string_view profile, std::string_view oldKey, std::string_view newKey,
                          const std::function<void()>& thenWhileLocked = {}, const FileWriter& write = {});

} // namespace ovra
