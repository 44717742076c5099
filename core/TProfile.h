#pragma once
// TProfile: one personal-data profile loaded for one browser window. Its rows run in step over five lists:
// row i is (section, key, value, section caption, key caption). After a load the two composed "Summary" rows
// (FullName, Address) come first, then every key of every data section of the file, in file order.
//
//   empty --LoadProfile--> loaded | locked and not loaded (password refused) | unloaded (missing, "Profiles")
//   any   --ClearProfile-> unloaded (name kept, lock state read again)
//
// Each object is used only on the thread of its window. Secrets it holds are wiped when replaced or freed.

#include "core/ProfileStamp.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

// The name that stands for "no profile is current".
inline constexpr std::string_view kNoProfile = "Profiles";

class TProfile {
public:
    TProfile();
    ~TProfile();
    TProfile(const TProfile&) = delete;
    TProfile& operator=(const TProfile&) = delete;

    // Logout: drops the rows and the password (also from the password cache), keeps the name and reads its
    // lock state again. Always true.
    bool ClearProfile();

    // Loads the profile's rows; true when they are loaded. "Profiles" and a missing file load nothing (a
    // missing file is also removed from the registry's list and stops being current). A locked profile needs
    // its password, from the password cache or the password dialog; a refused or cancelled one loads nothing.
    // Throws when the name is refused (ProfileFilePath) or the file exists but cannot be read.
    bool LoadProfile(const std::string& name);

    // LoadProfile, then tells every window (notification 1003) which profile is loaded and its password state:
    // empty when not locked, the password when unlocked, one character 0 when still locked.
    void PrepareProfile(const std::string& name);
    // PrepareProfile of the CurrentProfile setting, unless a profile is loaded already: what a bar does
    // before it acts for the user.
    void PrepareIfNotLoaded();

    // Fills the caption lists from the current language's profile caption file, when there is one.
    void LoadLang();

    // The value of a profile key (keys match without case; the first row wins; a missing key is empty), or a
    // composed value: "FullName", "Address", and the phone keys split by `part` (0 whole, 1 code, 2 number).
    // Composite values set the current window's part counters (FullNameParts, PhoneParts, BirthDateParts,
    // CardExpiresParts); nothing here clears them.
    [[nodiscard]] std::string Getvalue(std::string_view name, std::int32_t part) const;

    [[nodiscard]] std::size_t Count() const { return m_sections.size(); }
    // The section of each row (the list's own items), its key, its decrypted value, and the display captions.
    [[nodiscard]] const std::vector<std::string>& Strings() const { return m_sections; }
    [[nodiscard]] const std::vector<std::string>& name() const { return m_keys; }
    [[nodiscard]] const std::vector<std::string>& value() const { return m_values; }
    [[nodiscard]] const std::vector<std::string>& self_lang() const { return m_selfLang; }
    [[nodiscard]] const std::vector<std::string>& name_lang() const { return m_nameLang; }

    // Name of the profile last loaded or prepared.
    [[nodiscard]] const std::string& FName() const { return m_name; }
    // Password of the locked profile while it is unlocked; empty otherwise.
    [[nodiscard]] const std::string& FPassword() const { return m_password; }
    [[nodiscard]] bool FLocked() const { return m_locked; }
    [[nodiscard]] bool FLoaded() const { return m_loaded; }
    [[nodiscard]] bool FLangLoaded() const { return m_langLoaded; }
    // The profile as this object last read it: what the quick-form writers compare before they write.
    [[nodiscard]] ProfileView View() const { return {m_name, m_stamp}; }

    void SetLocked(bool locked) { m_locked = locked; }
    // Names the profile without loading it (a window told that another profile is now current or logged
    // out); ClearProfile then drops what was loaded.
    void SetName(std::string_view name) { m_name = name; }
    void SetPassword(std::string_view password);

private:
    enum class ReadOutcome { Loaded, Missing, NeedsPassword, Refused };
    // No rows, not locked, no password, named `name`: where every load starts.
    void Unload(const std::string& name);
    ReadOutcome ReadProfile(const std::string& name, const std::string& fileName, const std::string* password);
    void ClearRows();
    void ReadRows(const std::string& fileName);
    [[nodiscard]] const std::string& Lookup(std::string_view key) const;

    std::vector<std::string> m_sections;
    std::vector<std::string> m_keys;
    std::vector<std::string> m_values;
    std::vector<std::string> m_selfLang;
    std::vector<std::string> m_nameLang;
    std::string m_name;
    std::string m_password;
    std::string m_stamp; // the profile's stamp, read before its file
    bool m_locked = false;
    bool m_loaded = false;
    bool m_langLoaded = false;
};

} // namespace ovra
