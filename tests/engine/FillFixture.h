#pragma once
// A machine for page-fill tests: a temporary root whose profiles folder holds one profile, loaded as the
// current window's profile, and the field colours set.

#include "core/ProfileFormat.h"
#include "core/PwdCache.h"
#include "core/RC6.h"
#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"
#include "engine/PageFillState.h"
#include "engine/QuickFormsStore.h"
#include "platform/ini/IniFile.h"
#include "tests/fixtures/TempRoot.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ovra::test {

inline constexpr const char* kFilled = "#e0fcde";
inline constexpr const char* kLinked = "#dee0fc";

using ProfileRows = std::vector<std::pair<std::string, std::string>>; // key, value

class ProfileMachine {
public:
    // The profile "Demo" with `rows` in one data section; locked under `password` when it is not empty.
    explicit ProfileMachine(const ProfileRows& rows, const std::string& password = "") {
        RegWriteString("ProfilesPath", m_root.Path() + "Profiles/", kSectionCommon);
        RunCoreStartup();
        PwdCache().Clear();
        std::string text = "[" + std::string(kProfileHeaderSection) + "]\r\n";
        if (!password.empty()) {
            text += "Encrypted=1\r\nValue=" + EncryptString(password, password) + "\r\n";
            PwdCache().Set(kProfile, password);
        }
        text += "[Personal]\r\n";
        for (const auto& [key, value] : rows)
            text += key + "=" + (password.empty() ? value : EncryptString(value, password)) + "\r\n";
        m_root.WriteFile("Profiles/" + std::string(kProfile) + ".ini", text);
        auto profile = std::make_unique<TProfile>();
        if (!profile->LoadProfile(std::string(kProfile)))
            throw std::runtime_error("the test profile did not load");
        CurrentWindowContext().SetProfile(std::move(profile));
        SetFieldColors(kFilled, kLinked);
        CurrentFocus() = {};
    }
    ~ProfileMachine() {
        CurrentWindowContext().SetProfile(nullptr);
        PwdCache().Clear();
    }
    ProfileMachine(const ProfileMachine&) = delete;
    ProfileMachine& operator=(const ProfileMachine&) = delete;

    [[nodiscard]] std::string FormsFile() const { return FormsFileName(kProfile); }
    [[nodiscard]] std::string SitesFile() const { return SitesFileName(kProfile); }
    [[nodiscard]] const TempRoot& Root() const { return m_root; }

    static constexpr std::string_view kProfile = "Demo";

private:
    TempRoot m_root;
};

} // namespace ovra::test
