#pragma once
// The quick-form files of a profile: the sites file (profile + ".ovd": one section per site with its title,
// icon, rating, switch and its forms "f1", "f2"...) and the forms file (profile + ".ovf": one section per
// form key with its title, address, count, and per field ".type", ".value", ".name" and ".Del"). Both are
// INI files with plain names; every value goes through EncryptValue/DecryptValue, so it is enciphered
// while the window's profile is locked. The INI layer escapes what page text could use to reach another
// entry (line breaks, "]" and "=" in names).

#include "core/ProfileName.h" // SitesFileName, FormsFileName
#include "platform/ini/IniFile.h"

#include <string>
#include <string_view>

namespace ovra {

// Keys of a site section and of a form section.
inline constexpr std::string_view kTitleKey = "ov_title";
inline constexpr std::string_view kIconKey = "ov_icon";
inline constexpr std::string_view kCountKey = "ov_count";
inline constexpr std::string_view kDisabledKey = "ov_disabled";
inline constexpr std::string_view kUrlKey = "ov_url";

// The stored value that stands for a blank text; filling a text field with it empties the field.
inline constexpr std::string_view kEmptyValue = "empty";

// Suffixes of a field's keys in a form section (".Del" matches ".del": names match without case).
inline constexpr std::string_view kTypeSuffix = ".type";
inline constexpr std::string_view kValueSuffix = ".value";
inline constexpr std::string_view kLinkSuffix = ".name";
inline constexpr std::string_view kDelSuffix = ".Del";

// A field's stored entry, decrypted: the literal value, the linked profile key and the switch-off mark.
struct StoredField {
    std::string value;
    std::string link;
    std::string del;
};
[[nodiscard]] StoredField ReadStoredField(const CustomIniFile& forms, std::string_view formKey,
                                          std::string_view fieldKey);
// Switches a field's entry off: ".Del" := the link, or "true" when there is none.
void SwitchOffField(CustomIniFile& forms, std::string_view formKey, std::string_view fieldKey, std::string_view link);

// Records a field as the user left it: its switch-off mark goes, its type and value are written (an empty
// value as "empty", except for a radio group, whose value is the chosen button's as it stands). A link
// stored for the field stays.
void RecordFieldEntry(CustomIniFile& forms, std::string_view formKey, std::string_view fieldKey, std::string_view type,
                      std::string_view value);

// A site-section key names a form entry when it begins with "f".
[[nodiscard]] bool IsFormEntryKey(std::string_view key);
// The form action in a form key: the text after its first "|", the whole key when it has none.
[[nodiscard]] std::string_view FormActionOfKey(std::string_view formKey);

// "f" + the smallest number from 1 whose key the site's section does not use (names compared without case).
[[nodiscard]] std::string FreeFormEntryName(const CustomIniFile& sites, std::string_view site);

// Adds `formKey` to the site's form entries unless one holds it already; the new entry is "f" + the
// smallest free number. Returns the entry's key name.
std::string AddFormEntry(CustomIniFile& sites, std::string_view site, std::string_view formKey);

// A count value: decimal text, 0 when it does not read as an integer.
[[nodiscard]] int ReadCount(const CustomIniFile& file, std::string_view section, std::string_view key);

} // namespace ovra
