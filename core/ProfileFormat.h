#pragma once
// The profile file: its sections, keys and their order, the value forms, and the empty-profile template.
// Defined once here and used by the add-on (which reads profile files) and by Profiles (which writes them).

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

// Dates in the process-wide short date format "dd/mm/yyyy".
struct ProfileDate {
    int day = 0, month = 0, year = 0;
};
[[nodiscard]] std::string FormatProfileDate(const ProfileDate& date);
// False when the text is not a valid "dd/mm/yyyy" date (the day must exist in that month).
[[nodiscard]] bool ParseProfileDate(std::string_view text, ProfileDate& date);
// The derived parts written beside a date: "dd", "mm" and "yyyy".
[[nodiscard]] std::string DatePartDay(const ProfileDate& date);
[[nodiscard]] std::string DatePartMonth(const ProfileDate& date);
[[nodiscard]] std::string DatePartYear(const ProfileDate& date);

} // namespace ovra
