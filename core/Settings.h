#pragma once
// The settings store: every setting of the system lives under SettingsKey (HKEY_LOCAL_MACHINE), one sub-key
// per section ("Common", "Color", "Profiles", "Band"). Each call opens and closes its own key and nothing is
// cached, so a value written by any process is seen by the next read anywhere, and calls may run on several
// threads at once.

#include <cstdint>
#include <string>
#include <string_view>

namespace ovra {

inline constexpr std::string_view SettingsKey = "Software\\OvraScribe";

inline constexpr std::string_view kSectionCommon = "Common";
inline constexpr std::string_view kSectionColor = "Color";
inline constexpr std::string_view kSectionProfiles = "Profiles";
inline constexpr std::string_view kSectionBand = "Band";

// The string value, or when it is missing or empty the default for its name (exact case, whatever the
// section): "CurrentProfile" -> "Profiles", "Lang" -> "English", "BackupPath" -> DllPath + "BackUp/", other
// names "". A missing key, or a registry that cannot be opened, reads as missing. Throws RegistryError when
// the value is stored as another type.
[[nodiscard]] std::string RegReadString(std::string_view name, std::string_view section);
// The integer value, or its default: under exactly "Color" the built-in colour of the name (exact case),
// else 0. Colours hold red in the lowest byte, then green, then blue; a high byte of FF marks a system colour
// whose index is the lowest byte. Throws RegistryError when the value is stored as another type.
[[nodiscard]] int32_t RegReadInteger(std::string_view name, std::string_view section);

// Store the value, creating the section's key when missing; when the key cannot be opened, created or
// written (a read-only key, a damaged registry) the write is dropped without a message.
void RegWriteString(std::string_view name, std::string_view value, std::string_view section);
void RegWriteInteger(std::string_view name, int32_t value, std::string_view section);

// Enters an add-on window under "Band": the name is the handle as an unsigned decimal number, the data the
// kind. Registering a window again replaces its kind.
void RegisterBandWindow(uint32_t wnd, int32_t kind);
// Removes the "Band" value of that name, if there is one; failures are dropped like writes.
void UnregisterBandWindow(std::string_view name);

} // namespace ovra
