/*
 * Enciphers every value of an INI text again, from one key to another, in memory, leaving section
 * and key names untouched, and returns the new text. A single value too long for a non-empty new
 * key throws before any text is returned, so the caller gets either every value converted or
 * nothing.
 */
#include "engine/QuickFormsRekey.h"

#include "core/RC6.h"
#include "platform/ini/IniFile.h"

#include <stdexcept>

namespace ovra {

std::string RekeyIniText(const std::string& fileName, std::string_view text, std::string_view oldKey,
                         std::string_view newKey) {
    MemIniFile ini = MemIniFile::FromText(fileName, text);
    for (const std::string& section : ini.ReadSections()) {
        for (const auto& [key, value] : ini.ReadSectionValues(section)) {
            const std::string plain = DecryptString(value, oldKey);
            if (!newKey.empty() && plain.size() > kMaxEncryptedTextLength)
                throw std::runtime_error("cannot encrypt '" + fileName + "': the value of [" + section + "] " + key +
                                         " is longer than " + std::to_string(kMaxEncryptedTextLength) + " characters");
            ini.WriteString(section, key, EncryptString(plain, newKey));
        }
    }
    return ini.ToText();
}

} // namespace ovra
