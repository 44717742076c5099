#pragma once
// The start of the program Profiles: the installation check and the single running instance.

#include <memory>
#include <string_view>

namespace ovra {

class NamedMutex;

inline constexpr std::string_view kProfilesMutexName = "OvraProfilesMutex";
inline constexpr std::string_view kProfilesFormClass = "TProfilesForm";

// True when the product's settings key exists (the add-on was registered).
[[nodiscard]] bool IsInstalled();

// The single-instance mark: null when another instance holds it already, else the mark, held for as long
// as the caller keeps it (the program keeps it until it ends).
[[nodiscard]] std::unique_ptr<NamedMutex> ClaimSingleInstance();

// Brings the running instance's main window to the front; false when it has none (yet).
bool BringRunningInstanceForward();

} // namespace ovra
