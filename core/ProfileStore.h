#pragma once
// The profile store: the registry's list of profile names (sub-key "Profiles" of SettingsKey) and its
// agreement with the profile files in ProfilesPath, the lock state and password proof of a profile file, and
// the start of the program Profiles. Routines that act on the calling window's profile (ThreadProfile) behave
// as for a window without a profile where there is none (always so in Profiles).
//
// Names that could leave the profiles folder are refused with std::invalid_argument (ProfileFilePath).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

// Registers the name (its value stays, emptied, when it exists). A write that cannot be made is dropped.
void AddProfileToRegistry(std::string_view name);
// Removes the name from the registry's list when it is there. A write that cannot be made is dropped.
void DeleteProfileFromRegistry(std::string_view name);

// True when the profile file exists and its header's "Encrypted" reads as a non-zero integer. When the file
// exists, also sets FLocked of the window's profile if that profile has no name yet or has exactly this one.
[[nodiscard]] bool IsProfileEncrypted(std::string_view name);

// Replaces `list` with the registered names sorted without case (it keeps its content when the registry has
// no list). When exactly one profile is registered and it is not current, it becomes current and every window
// is told (notification 1003, empty name and password) - only when the registry really took the change, so a
// registry that refuses writes cannot start an endless round of notifications.
void GetProfileList(std::vector<std::string>& list);

// Brings the registry's list in line with the profile files: a registered name without a file goes, every
// file's name is registered, and the windows are told. The names are compared, not only counted. True when
// the registry's list changed; then the windows were told.
bool SyncProfiles();

// The password of a profile (the window's own when `name` is empty): from the password cache, otherwise asked
// with the password dialog (empty when cancelled). Also stored as FPassword of the window's profile when that
// profile has exactly this name. The cache is not changed here.
void GetProfilePassword(std::string name, std::string& password);

// True when the password is not empty and decrypts the profile header's "Value" to itself. A false answer
// removes the name's cached password, so the next attempt asks the user.
[[nodiscard]] bool CheckProfilePassword(std::string_view name, std::string_view password);

// Starts the program Profiles (Common\ProfilesExe) in the profiles folder. When the password cache holds the
// password of the window's profile, the program gets its PwdCacheEntry line over a pipe that only it can read
// (never on the command line, which every user can see); ReceiveProfilesEditorEntry reads it. A start that
// fails shows the system's error box.
void RunProfilesEditor();

// The environment variable that names the descriptor of that pipe in Profiles.
inline constexpr char kProfilesEditorEntryVariable[] = "OVRA_PROFILES_ENTRY_FD";

// In Profiles: the PwdCacheEntry line handed over by RunProfilesEditor, or nullopt when there is none. Reads
// the pipe once and closes it.
[[nodiscard]] std::optional<std::string> ReceiveProfilesEditorEntry();

} // namespace ovra
