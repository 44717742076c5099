/*
 * Keeps the registry's list of profile names in line with the profile files, reads a profile
 * file's lock flag and password proof, and starts the program Profiles. RegisteredNames and
 * ProfileFileNames gather the two sides, and SyncProfiles compares them and edits the registry,
 * reading the list through GetProfileList before and after, which may make a lone profile current.
 * The password routines ask the process's PwdCache first and fall back to the dialog, and a failed
 * check drops the cached password. An unreadable registry counts as having no list, and failed
 * removals are dropped.
 */
#include "core/ProfileStore.h"

#include "core/FileRoutines.h"
#include "core/Notify.h"
#include "core/PasswordDialog.h"
#include "core/ProfileFormat.h"
#include "core/ProfileName.h"
#include "core/PwdCache.h"
#include "core/RC6.h"
#include "core/SecureWipe.h"
#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "core/SystemRoutines.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"
#include "platform/fs/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/registry/Registry.h"
#include "platform/shell/StartProcess.h"
#include "platform/text/AnsiText.h"
#include "platform/text/LocaleOrder.h"

#include <algorithm>

namespace ovra {
namespace {

std::string ProfilesKeyPath() {
    return std::string(SettingsKey) + "\\" + std::string(kSectionProfiles);
}

// The registered names in registry order; nullopt when there is no list (or no readable registry).
std::optional<std::vector<std::string>> RegisteredNames() {
    // A RegistryError from opening or listing the key becomes nullopt, so callers treat an
    // unreadable registry like one without a list.
    try {
        const auto key = RegKey::Open(RootKey::LocalMachine, ProfilesKeyPath());
        if (!key)
            return std::nullopt;
        // The value names are the profile names; their values are never read.
        return key->GetValueNames();
    } catch (const RegistryError&) {
        return std::nullopt;
    }
}

// Compared with case: a name whose case changed names another file here, so the list did change.
bool SameNames(std::vector<std::string> a, std::vector<std::string> b) {
    // Sorting the copies makes order not count: {"B","a"} equals {"a","B"}, but {"a"} and {"A"}
    // differ.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

bool ProfileFileExists(const std::string& name) {
    // The name is checked first, so a registered name that is not safe counts as having no file
    // instead of reaching ProfileFilePath.
    return IsSafeProfileName(name) && FileExists(ProfileFilePath(name));
}

// The profile names of the files in the profiles folder; file names that would be refused as profile names
// (hidden files, ".ini" alone) are left out.
std::vector<std::string> ProfileFileNames() {
    std::vector<std::string> files;
    // Without a profiles folder no search is made and the result is empty.
    if (!ProfilesPath().empty())
        FindFiles(files, ProfilesPath(), "*" + std::string(kProfileFileExt), IncludeFolders::No);
    std::vector<std::string> names;
    for (const std::string& file : files) {
        // The files were found by the extension pattern, so cutting its length from the end leaves
        // the bare name.
        std::string name = file.substr(0, file.size() - kProfileFileExt.size());
        if (IsSafeProfileName(name))
            names.push_back(std::move(name));
    }
    return names;
}

std::optional<MemIniFile> ReadProfileFile(std::string_view name) {
    const std::string fileName = ProfileFilePath(name);
    // A missing file gives nullopt, which callers take as unlocked or as a failed password check.
    if (!FileExists(fileName))
        return std::nullopt;
    return MemIniFile(fileName);
}

} // namespace

void AddProfileToRegistry(std::string_view name) {
    (void)ProfileFilePath(name); // refuses a name that could leave the profiles folder
    // The value is written empty; the name alone is the entry.
    RegWriteString(name, "", kSectionProfiles);
}

void DeleteProfileFromRegistry(std::string_view name) {
    try {
        // Only a value that exists is deleted, so removing an absent name does nothing.
        if (auto key = RegKey::Open(RootKey::LocalMachine, ProfilesKeyPath()); key && key->ValueExists(name))
            key->DeleteValue(name);
    } catch (const RegistryError&) {
        // a registry write that cannot be made is dropped, as every settings write
    }
}

bool IsProfileEncrypted(std::string_view name) {
    const auto ini = ReadProfileFile(name);
    if (!ini)
        return false;
    // A file without the "Encrypted" key reads as 0 and counts as unlocked.
    const bool encrypted = ini->ReadInteger(kProfileHeaderSection, kProfileEncryptedKey, 0) != 0;
    // Names are compared with case here; a missing file returned earlier and leaves the window's
    // profile untouched.
    if (TProfile* profile = ThreadProfile(); profile && (profile->FName().empty() || profile->FName() == name))
        profile->SetLocked(encrypted);
    return encrypted;
}

void GetProfileList(std::vector<std::string>& list) {
    if (auto names = RegisteredNames())
        list = std::move(*names);
    // The list is sorted even when the registry had no list, so the caller's old content comes
    // back sorted.
    SortLocaleAware(list);
    // Only a list of exactly one name may change the current profile; none or several leave it
    // alone.
    if (list.size() != 1)
        return;
    const std::string current = RegReadString("CurrentProfile", kSectionCommon);
    // A setting of kNoProfile never counts as current, so the one name is written even then.
    if (current != kNoProfile && current == list.front())
        return;
    RegWriteString("CurrentProfile", list.front(), kSectionCommon);
    // Only a change that the registry took is announced: receivers read the list again, and a refused write
    // would otherwise bring them back here for ever.
    const std::string now = RegReadString("CurrentProfile", kSectionCommon);
    // The notification needs the setting to have changed and to name the one profile now, as read
    // back after the write.
    if (now != current && now == list.front())
        NotifyProfileChanged(0, "", "");
}

bool SyncProfiles() {
    std::vector<std::string> registered;
    GetProfileList(registered);
    const std::vector<std::string> found = ProfileFileNames();

    // Registered names need their own file, while file names match the list without case
    // (SameText); only when both hold is the registry left untouched.
    const bool inLine = std::all_of(registered.begin(), registered.end(), ProfileFileExists) &&
                        std::all_of(found.begin(), found.end(), [&](const std::string& name) {
                            return std::any_of(registered.begin(), registered.end(),
                                               [&](const std::string& r) { return SameText(r, name); });
                        });
    bool changed = false;
    if (!inLine) {
        // The raw list is taken before editing, so `changed` reflects what the registry took:
        // dropped writes leave it false.
        const auto before = RegisteredNames().value_or(std::vector<std::string>{});
        for (const std::string& name : registered)
            if (!ProfileFileExists(name))
                DeleteProfileFromRegistry(name);
        // Every file's name is written, not only missing ones; an existing value stays, emptied.
        for (const std::string& name : found)
            AddProfileToRegistry(name);
        changed = !SameNames(before, RegisteredNames().value_or(std::vector<std::string>{}));
        if (changed)
            NotifyProfileChanged(0, "", "");
    }
    // Reading the list again lets a list that shrank to one name make that profile current.
    GetProfileList(registered);
    return changed;
}

void GetProfilePassword(std::string name, std::string& password) {
    // The output is wiped first, so nothing of its earlier content survives whatever fills it.
    SecureWipe(password);
    TProfile* profile = ThreadProfile();
    // An empty name means the window's own profile; with no profile it stays empty and is looked
    // up or asked as it is.
    if (name.empty() && profile)
        name = profile->FName();
    if (auto cached = PwdCache().Lookup(name)) {
        password = std::move(*cached);
    } else {
        ShowPasswordDialog(nullptr, name, password, PasswordEntry::Single);
    }
    // The name is compared with case, so a profile named differently only in case keeps its
    // password.
    if (profile && profile->FName() == name)
        profile->SetPassword(password);
}

bool CheckProfilePassword(std::string_view name, std::string_view password) {
    bool result = false;
    if (!password.empty()) {
        if (const auto ini = ReadProfileFile(name); ini && ini->ValueExists(kProfileHeaderSection, kProfileCheckKey)) {
            std::string decrypted =
                DecryptString(ini->ReadString(kProfileHeaderSection, kProfileCheckKey, ""), password);
            // The stored check is the password encrypted with itself: the right password decrypts
            // it back to itself.
            result = decrypted == password;
            SecureWipe(decrypted);
        }
    }
    // Every failure, an empty password or a missing file or key included, removes the cached
    // entry.
    if (!result)
        PwdCache().Remove(name);
    return result;
}

void RunProfilesEditor() {
    std::optional<std::string> password;
    std::string profileName;
    if (const TProfile* profile = ThreadProfile()) {
        profileName = profile->FName();
        password = PwdCache().Lookup(profileName);
    }
    const std::string program = RegReadString("ProfilesExe", kSectionCommon);
    // With no cached password, or an empty one, the program starts plainly and receives no entry.
    if (!password || password->empty()) {
        ExecFile(nullptr, "", program, "", ProfilesPath(), kShowNormal);
        return;
    }
    // The entry and the cached copy are wiped as soon as they are handed over, before the start
    // result is checked.
    std::string entry = PwdCacheEntry{profileName, *password}.Line();
    SecureWipe(*password);
    const int error = StartProgramWithSecret(program, {}, ProfilesPath(), kProfilesEditorEntryVariable, entry);
    SecureWipe(entry);
    if (error != 0)
        ShowStartError(nullptr, error);
}

std::optional<std::string> ReceiveProfilesEditorEntry() {
    return ReceiveSecret(kProfilesEditorEntryVariable);
}

} // namespace ovra
