// A recording run while Profiles is stopped (SIGSTOP): the run's notification to Profiles' window is given up
// once that window has shown no sign of life for the send limit, the run ends as it would have with its entry
// written, and Profiles handles the notification once it runs again.

#include "core/Settings.h"
#include "platform/window/Window.h"
#include "tests/apps/ProfilesProgram.h"
#include "tests/apps/RegisterAddOn.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace ovra {
namespace {

// Profiles started from the build, and its main window once it has one.
class RunningProfiles {
public:
    RunningProfiles() {
        const std::string program = test::ProfilesProgram();
        m_pid = ::fork();
        if (m_pid == 0) {
            ::execl(program.c_str(), program.c_str(), nullptr);
            ::_exit(127);
        }
    }
    ~RunningProfiles() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGCONT);
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    RunningProfiles(const RunningProfiles&) = delete;
    RunningProfiles& operator=(const RunningProfiles&) = delete;

    [[nodiscard]] pid_t Pid() const { return m_pid; }
    // How the process ended, or "running".
    std::string End() {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) != m_pid)
            return "running";
        m_pid = -1;
        return WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                                 : "signal " + std::to_string(WTERMSIG(status));
    }
    // The main window once Profiles serves it; 0 when it never came.
    [[nodiscard]] HWND Window() const { return test::WaitForProfilesWindow(m_pid); }

private:
    pid_t m_pid = -1;
};

TEST(StoppedProfilesTest, ARecordingRunEndsWithItsEntryWrittenWhileProfilesIsStopped) {
    test::TempRoot root;
    const std::string install = test::RegisterAddOn(root);
    std::filesystem::copy(test::SourceDir() + "resources/lang", install + "Lang");
    root.WriteFile("OvraScribe/Data/Work.ini", "[OvraScribe]\r\n[Personal]\r\nFirstName=Ann\r\n");
    RegWriteString("Work", "", kSectionProfiles);
    RegWriteString("CurrentProfile", "Work", kSectionCommon);
    const std::string page = root.WriteFile(
        "page.html", "<form action=/in>Login <input name=user> Password <input type=password name=pw></form>");

    RunningProfiles profiles;
    const HWND window = profiles.Window();
    ASSERT_NE(window, 0u) << "Profiles showed no window";
    ::kill(profiles.Pid(), SIGSTOP);

    const auto run = test::RunProgram("apps/ovra-browser/ovra-browser",
                                      {"--headless", page, "--command", "autofill", "--act", "focus:user", "--act",
                                       "type:ann", "--act", "submit", "--dump-forms"},
                                      root.Path() + "stderr.txt", 120);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("user.value=ann\n"), std::string::npos) << run.out;

    ::kill(profiles.Pid(), SIGCONT);
    const auto again = test::RunProgram("apps/ovra-browser/ovra-browser", {"--headless", page, "--dump"},
                                        root.Path() + "stderr.txt", 120);
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.out.find("\tuser\tann\t"), std::string::npos) << "filled from the entry written: " << again.out;
    EXPECT_TRUE(IsWindow(window)) << "Profiles lives on: " << profiles.End();
}

} // namespace
} // namespace ovra
