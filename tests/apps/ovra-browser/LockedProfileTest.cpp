// A locked profile in the headless run: its password is asked on the terminal with echo off, without a
// terminal the run fails at once with a message instead of waiting for input, and what Profiles does to the
// profile while the question waits counts once it is answered.

#include "core/ProfileOperation.h"
#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "core/ValueEncryption.h"
#include "platform/fs/Files.h"
#include "platform/ini/IniFile.h"
#include "tests/apps/RegisterAddOn.h"
#include "tests/apps/RunProgram.h"
#include "tests/core/ProfileOperationSupport.h"
#include "tests/core/ProfileTestSupport.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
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
        root.WriteFile("Profiles/Lock.ini", ProfileText(kPassword));
        page = root.WriteFile("page.html", "<form>First name <input name=a></form>");
        const char* build = std::getenv("OVRA_BUILD_DIR");
        program = std::string(build ? build : ".") + "/apps/ovra-browser/ovra-browser";
    }

    // A profile file with one value, locked under `password` (plain when it is empty).
    static std::string ProfileText(const std::string& password) {
        return test::ProfileInstall::ProfileText({{"Personal", "FirstName", "Ann"}}, password);
    }

    // Runs the headless fill on a pseudo-terminal, answers the prompt with `answer` and returns everything
    // the terminal showed; `exitCode` gets the program's status.
    std::string RunOnTerminal(const std::string& answer, int& exitCode) {
        return RunOnTerminal({"--profile", "Lock", "--fill", "--dump"}, answer, {}, exitCode);
    }
    // The headless run with `args` on a pseudo-terminal: every password prompt is answered with `answer`, and
    // `whileAsked` runs while the first one waits.
    std::string RunOnTerminal(const std::vector<std::string>& args, const std::string& answer,
                              const std::function<void()>& whileAsked, int& exitCode) {
        std::vector<const char*> argv = {program.c_str(), "--headless", page.c_str()};
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        argv.push_back(nullptr);
        int master = -1;
        const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
        if (child == 0) {
            ::execv(program.c_str(), const_cast<char* const*>(argv.data()));
            ::_exit(127);
        }
        std::string shown;
        std::size_t answered = 0;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break; // EIO once the child has closed the terminal
            shown.append(buffer, static_cast<size_t>(n));
            for (std::size_t at = 0; (at = shown.find("Password of the profile '", at)) != std::string::npos; ++at) {
                if (at < answered)
                    continue;
                if (answered == 0 && whileAsked)
                    whileAsked();
                const std::string line = answer + "\n";
                EXPECT_EQ(::write(master, line.data(), line.size()), static_cast<ssize_t>(line.size()));
                answered = at + 1;
            }
        }
        ::close(master);
        int status = 0;
        ::waitpid(child, &status, 0);
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        EXPECT_GT(answered, 0u) << shown;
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

// Profiles unlocks, locks or renames the profile while the run asks for its password: the run records into the
// profile as it is once the question is answered (plain, or under the new name, which stays the current
// profile), or fails; never does it end well having written nothing.
TEST_F(LockedProfileTest, WhatProfilesDoesWhileThePasswordIsAskedCounts) {
    RegWriteString("Lock", "", kSectionProfiles);
    RegWriteString("Other", "", kSectionProfiles);
    root.WriteFile("Profiles/Other.ini", ProfileText(""));
    RegWriteString("CurrentProfile", "Lock", kSectionCommon);
    RunCoreStartup(); // where this process, as Profiles, finds the profiles
    struct Case {
        const char* meanwhile;
        std::function<void()> change;
        int exitCode;
        std::string writtenInto; // empty: nothing written
        std::string key;
        std::string said; // on the terminal when the run fails
    };
    const Case cases[] = {
        {"unlocked", [] { test::ReplaceProfileFile("Lock", ProfileText("")); }, 0, "Lock", "", ""},
        {"locked anew under another password", [] { test::ReplaceProfileFile("Lock", ProfileText("other")); }, 1, "",
         "", "the profile 'Lock' stays locked"},
        {"renamed",
         [] {
             test::RunProfileOperation({ProfileOperationKind::Rename, "Lock", "Moved", {}});
         },
         0, "Moved", kPassword, ""},
        {"deleted",
         [] {
             test::RunProfileOperation({ProfileOperationKind::Delete, "Lock", {}, {}});
         },
         1, "", "", "the profile 'Lock' could not be loaded: it is gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        int exitCode = -1;
        const std::string shown =
            RunOnTerminal({"--profile", "Lock", "--act", "focus:a", "--act", "type:Anna", "--act", "blur"}, kPassword,
                          c.change, exitCode);
        EXPECT_EQ(exitCode, c.exitCode) << shown;
        for (const std::string name : {"Lock", "Moved"}) {
            const std::string forms = root.Path() + "Profiles/" + name + ".ovf";
            if (name != c.writtenInto) {
                EXPECT_FALSE(FileExists(forms)) << name;
                continue;
            }
            std::string value;
            const MemIniFile file(forms);
            for (const std::string& section : file.ReadSections())
                value += DecryptWithKey(file.ReadString(section, "a.value", ""), c.key);
            EXPECT_EQ(value, "Anna") << shown;
        }
        if (!c.said.empty()) {
            EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
        }
        EXPECT_EQ(RegReadString("CurrentProfile", kSectionCommon),
                  FileExists(root.Path() + "Profiles/Moved.ini")  ? "Moved"
                  : FileExists(root.Path() + "Profiles/Lock.ini") ? "Lock"
                                                                  : "Other");
        // As it was for the next case.
        for (const char* file : {"Lock.ovd", "Lock.ovf", "Moved.ini", "Moved.ovd", "Moved.ovf"})
            (void)RemoveFile(root.Path() + "Profiles/" + file);
        root.WriteFile("Profiles/Lock.ini", ProfileText(kPassword));
        RegWriteString("Lock", "", kSectionProfiles);
        RegWriteString("CurrentProfile", "Lock", kSectionCommon);
    }
}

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
