#pragma once
// The profile file: its sections, keys and their order, the value forms, and the empty-profile template.
// Defined once here and used by the add-on (which reads profile files) and by Profiles (which writes them).
//
// A profile file is an INI file read and written through the INI classes (platform/ini). The header section
// holds "Encrypted" (1 locked, 0 not) and "Value" (the password's EncryptedText under itself, or empty); both
// stay plain. In a locked profile every value of the data sections, empty and derived ones included, is stored
// as its EncryptedText under the password (core/RC6.h), so it is hexadecimal text on one line.
//
// Comments holds the memo's whole text, its lines joined by CR LF, but an INI value is one line. An unlocked
// profile stores it as it is and leaves the line breaks to the INI classes: they write a CR or LF in a value as
// %0D or %0A (and a "%" that would read back as such an escape as %25) and restore them on read, so the value
// keeps its one line, no line of it can pass for an entry, and every reader gets the text back unchanged.

#include "core/FormatSettings.h"

#include <span>
#include <string>
#include <string_view>

namespace ovra {

// Name of the header section and of the product.
inline constexpr std::string_view kProfileHeaderSection = "OvraScribe";
inline constexpr std::string_view kProfileEncryptedKey = "Encrypted";
inline constexpr std::string_view kProfileCheckKey = "Value";
inline constexpr std::string_view kProfileFileExt = ".ini";

// The kind of editor field behind a key; Derived keys have no field and are written from a date.
enum class ProfileFieldKind { Text, List, Date, Phone, Derived, Memo };

struct ProfileKeyDef {
    std::string_view key;
    ProfileFieldKind kind;
};

struct ProfileSectionDef {
    std::string_view section;
    std::span<const ProfileKeyDef> keys;
};

// The eight data sections, in file order, with their keys in order.
[[nodiscard]] std::span<const ProfileSectionDef> ProfileSections();
// The section that holds a key (exact name), or nullptr.
[[nodiscard]] const ProfileSectionDef* FindProfileKeySection(std::string_view key);
// Every key that `TProfile::Getvalue` answers: the file's keys and the composite "FullName" and "Address".
[[nodiscard]] bool IsProfileValueKey(std::string_view key);

// The template DEFAULT: "[OvraScribe]" and the eight sections with empty keys, CR LF, no final line end.
[[nodiscard]] const std::string& DefaultProfileTemplate();

// Phone values: code, character 7, number. The separator is written even when the code is empty.
inline constexpr char kPhoneSeparator = '\x07';
struct PhoneValue {
    std::string code;
    std::string number;
};
[[nodiscard]] std::string JoinPhone(std::string_view code, std::string_view number);
// A value without the separator reads as an empty code and the whole value as the number.
[[nodiscard]] PhoneValue SplitPhone(std::string_view stored);

// Dates are written and read in the process's short date format "dd/mm/yyyy" with DateToStr and TryStrToDate
// (core/FormatSettings.h). Beside BirthDate and CardExpires the writer stores their parts under the derived
// keys, each formatted with FormatDate and its pattern, for forms that ask for the parts separately; the
// editor never reads them back.
struct DerivedDateKey {
    std::string_view key;
    std::string_view pattern;
};
// The derived keys of a date key, in file order; empty for every other key.
[[nodiscard]] std::span<const DerivedDateKey> DerivedDateKeys(std::string_view dateKey);

} // namespace ovra
