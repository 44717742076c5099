// The program Profiles as the add-on starts it (Common\ProfilesExe, the built program): the password handed
// over opens the locked current profile (the windows are told, with the password), and a second start brings
// the first window forward and ends without a window of its own.

#include "tests/apps/ProfilesProgram.h"
#include "core/NotifyRecord.h"
#include "core/ProfileStore.h"
#include "core/PwdCache.h"
#include "core/RC6.h"
#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"
#include "platform/fs/Files.h"
#include "platform/shell/StartProcess.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTable.h"
#include "tests/apps/RunProgram.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>

namespace ovra {
namespace {

using namespace std::chrono_literals;

// Serves this thread's windows until `done` holds or ten seconds have passed.
bool ServeUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        (void)WaitForSends(50ms);
    }
    return true;
}

int CountWindows(std::string_view className) {
    int count = 0;
    for (const auto& row : detail::AllRows())
        if (row.className == className && IsWindow(row.wnd))
            ++count;
    return count;
}

class ProfilesProgramTest : public ::testing::Test {
protected:
    ProfilesProgramTest() {
        std::filesystem::create_directories(root.Path() + "inst/Lang");
        std::filesystem::copy(test::SourceDir() + "resources/lang", root.Path() + "inst/Lang");
        RegWriteString("DllPath", root.Path() + "inst/", kSectionCommon);
        RegWriteString("ProfilesPath", root.Path() + "inst/Data/", kSectionCommon);
        RegWriteString("ProfilesExe", test::ProfilesProgram(), kSectionCommon);
        RunCoreStartup();
        root.WriteFile("inst/Data/Home.ini", "[OvraScribe]\r\nEncrypted=1\r\nValue=" + EncryptString("pw", "pw") +
                                                 "\r\n[Personal]\r\nFirstName=" + EncryptString("Ann", "pw") + "\r\n");
        RegWriteString("Home", "", kSectionProfiles);
        RegWriteString("CurrentProfile", "Home", kSectionCommon);
        SetProductProcess(true);
        m_band = CreateWindow("TBandWindow", "", [this](HWND, UINT msg, WPARAM, LPARAM lParam) -> LRESULT {
            const auto notification = msg == WM_COPYDATA ? ReadNotification(lParam) : std::nullopt;
            if (notification && notification->Code == cdProfileChanged)
                notices.push_back(RecordText(notification->Record.S1) + "|" + RecordText(notification->Record.S2));
            return 1;
        });
        RegisterBandWindow(m_band, 1);
    }
    ~ProfilesProgramTest() override {
        if (m_first > 0)
            ::kill(m_first, SIGTERM);
        DestroyWindow(m_band);
        SetProductProcess(false);
    }

    // Starts Profiles as a toolbar or explorer bar does, from a window whose profile `name` is unlocked with
    // `password`, and waits for its window; remembers its process to end it later.
    HWND StartFirst(const std::string& name, const std::string& password) {
        PwdCache().Set(name, password);
        WindowContext window;
        WindowContextScope scope(window);
        window.SetProfile(std::make_unique<TProfile>());
        EXPECT_TRUE(ThreadProfile()->LoadProfile(name));
        RunProfilesEditor();
        const HWND wnd = test::WaitForProfilesWindow();
        EXPECT_NE(wnd, 0u) << "Profiles showed no window";
        if (const auto row = detail::FindRow(wnd))
            m_first = row->pid;
        return wnd;
    }

    test::TempRoot root;
    std::vector<std::string> notices;

private:
    HWND m_band = 0;
    pid_t m_first = 0;
};

TEST_F(ProfilesProgramTest, TheHandedOverPasswordOpensTheCurrentProfileAndASecondStartEnds) {
    const HWND first = StartFirst("Home", "pw");
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(ServeUntil([&] { return !notices.empty(); }));
    EXPECT_EQ(notices, (std::vector<std::string>{"Home|pw"})) << "opened without asking, the windows told";

    const auto started = std::chrono::steady_clock::now();
    const test::ProgramRun second = test::RunProgram("browser/Profiles", {}, root.Path() + "second.err");
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_EQ(CountWindows("TProfilesForm"), 1);
    EXPECT_TRUE(IsWindow(first));
    EXPECT_EQ(notices.size(), 1u);
}

} // namespace
} // namespace ovra
