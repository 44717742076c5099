/*
 * Reads and writes single entries of the sites and forms files. A field's keys are its name plus a
 * suffix, and every value passes through DecryptValue/EncryptValue with an empty second argument.
 * Because recording and switching off use the same key names, RecordFieldEntry undoes
 * SwitchOffField by deleting the ".Del" key.
 */
#include "engine/QuickFormsStore.h"

#include "core/ProfileName.h"
#include "core/StartupPaths.h"
#include "core/ValueEncryption.h"
#include "platform/text/AnsiText.h"

#include <charconv>
#include <unordered_set>

namespace ovra {

namespace {

std::string ReadValue(const CustomIniFile& file, std::string_view section, std::string_view key) {
    return DecryptValue(file.ReadString(section, key, ""), "");
}

std::string Joined(std::string_view a, std::string_view b) {
    return std::string(a) + std::string(b);
}

} // namespace

StoredField ReadStoredField(const CustomIniFile& forms, std::string_view formKey, std::string_view fieldKey) {
    return {ReadValue(forms, formKey, Joined(fieldKey, kValueSuffix)),
            ReadValue(forms, formKey, Joined(fieldKey, kLinkSuffix)),
            ReadValue(forms, formKey, Joined(fieldKey, kDelSuffix))};
}

void SwitchOffField(CustomIniFile& forms, std::string_view formKey, std::string_view fieldKey, std::string_view link) {
    forms.WriteString(formKey, Joined(fieldKey, kDelSuffix), EncryptValue(link.empty() ? "true" : link, ""));
}

void RecordFieldEntry(CustomIniFile& forms, std::string_view formKey, std::string_view fieldKey, std::string_view type,
                      std::string_view value) {
    forms.DeleteKey(formKey, Joined(fieldKey, kDelSuffix));
    forms.WriteString(formKey, Joined(fieldKey, kTypeSuffix), EncryptValue(type, ""));
    // A radio group's empty value stays empty; any other empty value is stored as kEmptyValue.
    const std::string_view stored = value.empty() && type != "radio" ? kEmptyValue : value;
    forms.WriteString(formKey, Joined(fieldKey, kValueSuffix), EncryptValue(stored, ""));
}

bool IsFormEntryKey(std::string_view key) {
    return !key.empty() && key.front() == 'f';
}

std::string_view FormActionOfKey(std::string_view formKey) {
    const auto bar = formKey.find('|');
    return bar == std::string_view::npos ? formKey : formKey.substr(bar + 1);
}

std::string FreeFormEntryName(const CustomIniFile& sites, std::string_view site) {
    std::unordered_set<std::string> names;
    for (const std::string& key : sites.ReadSection(site))
        names.insert(AnsiLowerCase(key));
    int number = 1;
    // Compared against the lowered key names: keys f1, F2 and f4 give "f3".
    while (names.count("f" + std::to_string(number)))
        ++number;
    return "f" + std::to_string(number);
}

std::string AddFormEntry(CustomIniFile& sites, std::string_view site, std::string_view formKey) {
    // Any key whose deciphered value equals formKey counts, not only "f" keys; its name is
    // returned and nothing is written.
    for (const auto& [key, value] : sites.ReadSectionValues(site))
        if (DecryptValue(value, "") == formKey)
            return key;
    const std::string entry = FreeFormEntryName(sites, site);
    sites.WriteString(site, entry, EncryptValue(formKey, ""));
    return entry;
}

int ReadCount(const CustomIniFile& file, std::string_view section, std::string_view key) {
    const std::string text = Trim(ReadValue(file, section, key));
    int count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // " 12 " gives 12 after trimming, while "12x", "" and a number outside int's range give 0.
    return error == std::errc{} && end == text.data() + text.size() && !text.empty() ? count : 0;
}

} // namespace ovra
