/*
 * Prints a profile's sites file and then its forms file section by section, decrypting each value;
 * masking applies only to the forms file. Each section is read twice: once to find the fields
 * stored as passwords, then once to print its lines.
 */
#include "apps/ovra-browser/FormsDump.h"

#include "core/ValueEncryption.h"
#include "engine/QuickFormsStore.h"
#include "platform/ini/IniFile.h"
#include "platform/text/AnsiText.h"

#include <set>

namespace ovra {
namespace {

// The same eight stars appear whatever the password, so its length does not show.
constexpr char kMask[] = "********";

void DumpFile(const std::string& fileName, bool masked, std::vector<std::string>& lines) {
    const MemIniFile file(fileName);
    for (const std::string& section : file.ReadSections()) {
        lines.push_back(AnsiToPage("[" + section + "]"));
        const IniPairs pairs = file.ReadSectionValues(section);
        // Keys match without regard to case through AnsiLowerCase, so a type key for a field "Pwd"
        // also masks the value key "PWD" plus its suffix.
        std::set<std::string> passwords; // lower-case field keys stored as password fields
        for (const auto& [key, value] : pairs) {
            const std::string lower = AnsiLowerCase(key);
            if (masked && lower.ends_with(kTypeSuffix) && DecryptValue(value, "") == "password")
                passwords.insert(lower.substr(0, lower.size() - kTypeSuffix.size()));
        }
        for (const auto& [key, value] : pairs) {
            const std::string lower = AnsiLowerCase(key);
            const bool secret =
                lower.ends_with(kValueSuffix) && passwords.count(lower.substr(0, lower.size() - kValueSuffix.size()));
            // Every other key, type keys included, prints with its decrypted value.
            lines.push_back(AnsiToPage(key + "=" + (secret ? std::string(kMask) : DecryptValue(value, ""))));
        }
    }
}

} // namespace

std::vector<std::string> DumpQuickForms(const std::string& profile) {
    std::vector<std::string> lines;
    DumpFile(SitesFileName(profile), false, lines);
    DumpFile(FormsFileName(profile), true, lines);
    return lines;
}

} // namespace ovra
