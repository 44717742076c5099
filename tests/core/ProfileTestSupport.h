#pragma once
// An installation with a profiles folder for the profile tests: fixture profiles (plain, locked,
// header-only), the registry's profile list, a password dialog that answers from a queue, a window that
// records every profile notification it receives, and a window context of the test's own.

#include "core/Notify.h"
#include "core/PasswordDialog.h"
#include "core/ProfileFormat.h"
#include "core/PwdCache.h"
#include "core/RC6.h"
#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"
#include "platform/registry/Registry.h"
#include "platform/window/Window.h"
#include "tests/fixtures/TempRoot.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ovra::test {

struct ProfileRow {
    std::string section, key, value;
};

// A profile with a value in a few keys of every kind: text, phone, date parts, address, and a key that
// stands in two sections.
inline std::vector<ProfileRow> SampleRows() {
    return {{"Personal", "FirstName", "Anna"},
            {"Personal", "MiddleName", "Maria"},
            {"Personal", "LastName", "Gr\xFCn"},
            {"Personal", "BirthDate", "05/03/1970"},
            {"Personal", "BirthDay", "05"},
            {"Contact", "HomePhone",
             "44\x07"
             "20 7123"},
            {"Contact", "JobPhone", "12345"},
            {"Contact", "Email", "anna@example.org"},
            {"Address", "Country", "UK"},
            {"Address", "City", "London"},
            {"Address", "Street", "High St"},
            {"CreditCard", "CardExpires", "01/12/2030"},
            {"Custom", "Email", "second@example.org"},
            {"Custom", "Comments", "line 1\r\nline 2"}};
}

// One received notification 1003.
struct Notice {
    std::string name;
    std::string passwordState;
    bool operator==(const Notice&) const = default;
};

class ProfileInstall {
public:
    ProfileInstall() {
        RegWriteString("DllPath", m_root.Path() + "inst/", kSectionCommon);
        RegWriteString("ProfilesPath", DataDir(), kSectionCommon);
        RunCoreStartup();
        std::filesystem::create_directories(DataDir());
        PwdCache().Clear();
        m_previousDialog = SetPasswordDialogHandler(
            [this](NativeWindow*, std::string_view profile, std::string& password, PasswordEntry) {
                asked.emplace_back(profile);
                if (whileAsked)
                    whileAsked(std::string(profile));
                if (answers.empty() || !answers.front()) {
                    if (!answers.empty())
                        answers.pop_front();
                    return false;
                }
                password = *answers.front();
                answers.pop_front();
                return true;
            });
        SetProductProcess(true); // the recording window may receive passwords
        m_listener = CreateWindow("TBandWindow", "", [this](HWND, UINT msg, WPARAM, LPARAM lParam) -> LRESULT {
            const auto notification = msg == WM_COPYDATA ? ReadNotification(lParam) : std::nullopt;
            if (notification && notification->Code == cdProfileChanged)
                notices.push_back({RecordText(notification->Record.S1), RecordText(notification->Record.S2)});
            return 1;
        });
        RegisterBandWindow(m_listener, 1);
        m_window.SetProfile(std::make_unique<TProfile>());
    }
    ~ProfileInstall() {
        DestroyWindow(m_listener);
        SetProductProcess(false);
        SetPasswordDialogHandler(m_previousDialog);
        PwdCache().Clear();
    }
    ProfileInstall(const ProfileInstall&) = delete;
    ProfileInstall& operator=(const ProfileInstall&) = delete;

    [[nodiscard]] std::string DataDir() const { return m_root.Path() + "inst/Data/"; }
    [[nodiscard]] std::string FileOf(const std::string& name) const { return DataDir() + name + ".ini"; }
    [[nodiscard]] const TempRoot& Root() const { return m_root; }
    // The window's profile (ThreadProfile of the test's window context).
    [[nodiscard]] TProfile& Profile() const { return *m_window.Profile(); }
    [[nodiscard]] WindowContext& Window() { return m_window; }

    // Writes a profile file; with a password every value is stored encrypted and the header holds the check.
    void WriteProfile(const std::string& name, const std::vector<ProfileRow>& rows,
                      const std::string& password = "") const {
        WriteRaw(name, ProfileText(rows, password));
    }
    [[nodiscard]] static std::string ProfileText(const std::vector<ProfileRow>& rows, const std::string& password) {
        std::string text = "[OvraScribe]\r\nEncrypted=" + std::string(password.empty() ? "0" : "1") +
                           "\r\nValue=" + EncryptString(password, password) + "\r\n";
        std::string section;
        for (const ProfileRow& row : rows) {
            if (row.section != section) {
                section = row.section;
                text += "[" + section + "]\r\n";
            }
            std::string value = EncryptString(row.value, password);
            for (size_t at = 0; (at = value.find("\r\n", at)) != std::string::npos;)
                value.replace(at, 2, "%0D%0A"); // as the INI classes store a line break
            text += row.key + "=" + value + "\r\n";
        }
        return text;
    }
    void WriteRaw(const std::string& name, const std::string& text) const {
        m_root.WriteFile("inst/Data/" + name + ".ini", text);
    }
    void Register(const std::vector<std::string>& names) const {
        for (const std::string& name : names)
            RegWriteString(name, "", kSectionProfiles);
    }
    [[nodiscard]] std::vector<std::string> Registered() const {
        const auto key = RegKey::Open(RootKey::LocalMachine, "Software\\OvraScribe\\Profiles");
        return key ? key->GetValueNames() : std::vector<std::string>{};
    }

    // Answers of the password dialog, in order: a password (OK) or nullopt (Cancel). With none left it cancels.
    std::deque<std::optional<std::string>> answers;
    // The profile names the dialog was shown for.
    std::vector<std::string> asked;
    // What happens while the dialog waits for the user (Profiles changes the profile), before it answers.
    std::function<void(const std::string& profile)> whileAsked;
    std::vector<Notice> notices;

private:
    TempRoot m_root;
    WindowContext m_window;
    WindowContextScope m_scope{m_window};
    PasswordDialogHandler m_previousDialog;
    HWND m_listener = 0;
};

} // namespace ovra::test
