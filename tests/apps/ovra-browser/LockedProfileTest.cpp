// A locked profile in the headless run: its password is asked on the terminal with echo off, and without
// a terminal the run fails at once with a message instead of waiting for input.

#include "core/RC6.h"
#include "core/Settings.h"
#include "tests/apps/RegisterAddOn.h"
#include "tests/apps/RunProgram.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ovra {
namespace {

constexpr char kPassword[] = "s3cret-Pw";

class LockedProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterAddOn(root);
        RegWriteString("ProfilesPath", root.Path() + "Profiles/", kSectionCommon);
        root.WriteFile("Profiles/Lock.ini",
                       "[OvraScribe]\r\nEncrypted=1\r\nValue=" + EncryptString(kPassword, kPassword) +
                           "\r\n[Personal]\r\nFirstName=" + EncryptString("Ann", kPassword) + "\r\n");
        page = root.WriteFile("page.html", "<form>First name <input name=a></form>");
        const char* build = std::getenv("OVRA_BUILD_DIR");
        program = std::string(build ? build : ".") + "/apps/ovra-browser/ovra-browser";
    }

    // Runs the headless fill on a pseudo-terminal, answers the prompt with `answer` and returns everything
    // the terminal showed; `exitCode` gets the program's status.
    std::string RunOnTerminal(const std::string& answer, int& exitCode) {
        int master = -1;
        const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
        if (child == 0) {
            ::execl(program.c_str(), program.c_str(), "--headless", page.c_str(), "--profile", "Lock", "--fill",
                    "--dump", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::string shown;
        bool answered = false;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break; // EIO once the child has closed the terminal
            shown.append(buffer, static_cast<size_t>(n));
            if (!answered && shown.find("Password of the profile 'Lock': ") != std::string::npos) {
                const std::string line = answer + "\n";
                EXPECT_EQ(::write(master, line.data(), line.size()), static_cast<ssize_t>(line.size()));
                answered = true;
            }
        }
        ::close(master);
        int status = 0;
        ::waitpid(child, &status, 0);
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        EXPECT_TRUE(answered) << shown;
        return shown;
    }

    test::TempRoot root;
    std::string page;
    std::string program;
};

TEST_F(LockedProfileTest, PasswordIsAskedOnTheTerminalWithoutEcho) {
    int exitCode = -1;
    const std::string shown = RunOnTerminal(kPassword, exitCode);
    EXPECT_EQ(exitCode, 0) << shown;
    EXPECT_NE(shown.find("\tAnn\t"), std::string::npos) << shown;
    EXPECT_EQ(shown.find(kPassword), std::string::npos) << "the password was echoed: " << shown;

    const std::string refused = RunOnTerminal("wrong", exitCode);
    EXPECT_EQ(exitCode, 1) << refused;
    EXPECT_EQ(refused.find("\tAnn\t"), std::string::npos) << refused;

    // A character that a profile password cannot hold is named, as in the window's dialog.
    const std::string cyrillic = RunOnTerminal("пароль1", exitCode);
    EXPECT_EQ(exitCode, 1) << cyrillic;
    EXPECT_NE(cyrillic.find("the profile 'Lock' stays locked: the password holds a character that a profile password "
                            "cannot hold"),
              std::string::npos)
        << cyrillic;
}

// Whether or not the page has a field to fill, a profile that stays locked fails the run.
// Whether the profile is chosen for the run or is the current one, and whether or not the page has a field to
// fill, a profile that stays locked fails the run.
TEST_F(LockedProfileTest, WithoutATerminalTheRunFailsAtOnce) {
    RegWriteString("Lock", "", kSectionProfiles);
    RegWriteString("CurrentProfile", "Lock", kSectionCommon);
    const std::string empty = root.WriteFile("empty.html", "<p>No form here</p>");
    for (const std::string& shown : {page, empty}) {
        for (const char* steps : {" --profile Lock --fill", " --fill"}) {
            const std::string command = test::ShellQuoted(program) + " --headless " + test::ShellQuoted(shown) + steps +
                                        " --dump </dev/null 2>" + test::ShellQuoted(root.Path() + "err.txt") +
                                        " >/dev/null";
            const int status = std::system(("timeout 20 " + command).c_str());
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 1) << shown << steps << ": 124 means it waited for input";
            std::ifstream errors(root.Path() + "err.txt");
            const std::string err((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
            EXPECT_NE(err.find("the profile 'Lock' stays locked: no terminal"), std::string::npos)
                << shown << steps << ": " << err;
        }
    }
}

} // namespace
} // namespace ovra
