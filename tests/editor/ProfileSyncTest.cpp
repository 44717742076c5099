// One profile, two programs: Profiles locks, unlocks, renames and deletes a profile while another process
// records into its quick-form files, and Profiles is killed at random moments in the middle of each operation,
// each kill followed by a start-up. Nothing recorded is lost, a record is dropped only when its profile was
// deleted, nothing of a locked profile stands in clear, no file of a deleted profile and none under a dead name
// remains, and the registry agrees with the files.

#include "core/ProfileOperation.h"
#include "core/ProfileStamp.h"
#include "core/ProfileStore.h"
#include "core/RC6.h"
#include "core/Settings.h"
#include "engine/FormRecording.h"
#include "engine/QuickFormsStore.h"
#include "engine/QuickFormsTransaction.h"
#include "platform/ini/IniFile.h"
#include "platform/window/MessageLoop.h"
#include "tests/editor/EditorFixture.h"
#include "tests/fixtures/StressSize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <poll.h>
#include <random>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ovra {
namespace {

constexpr const char* kPassword = "pw";
const RecordedForm kForm{"shop.example", "https://shop.example/|/buy", "Shop", "https://shop.example/"};

bool IsEnciphered(const std::string& value) {
    return !value.empty() && value.size() % 32 == 0 &&
           value.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
}

// What the recording process reports: per entry, whether it was written and into which profile.
struct Report {
    int entry = 0;
    bool written = false;
    std::string profile;
};

// Whether the recording window has the password of the profile cached, or asks the user for it at every record
// that finds the profile locked anew.
enum class Asking { Cached, EveryRecordSlowly };

class ProfileSyncTest : public ::testing::Test, public test::EditorFixture {
protected:
    // Profile A, current and plain (or locked), with a sites file and a forms file of `forms` forms, one value
    // each ("plain" + number).
    void ProfileA(int forms, bool locked = false) {
        const std::string key = locked ? kPassword : "";
        install.WriteProfile("A", {{"Personal", "FirstName", "Ann"}}, key);
        std::string sites;
        std::string formsText;
        for (int i = 0; i < forms; ++i) {
            const std::string formKey = "https://s" + std::to_string(i) + ".example/|/go";
            sites += "[s" + std::to_string(i) + ".example]\r\nov_title=" + EncryptString("t", key) +
                     "\r\nf1=" + EncryptString(formKey, key) + "\r\n";
            formsText += "[" + formKey + "]\r\nx.value=" + EncryptString("plain" + std::to_string(i), key) + "\r\n";
        }
        Write("A.ovd", sites);
        Write("A.ovf", formsText);
        install.Register({"A"});
        RegWriteString("CurrentProfile", "A", kSectionCommon);
    }

    // The values of a quick-form file, deciphered when the profile file says it is locked; every value of a
    // locked profile must be enciphered.
    std::multiset<std::string> Values(const std::string& profile, const std::string& ext) const {
        const bool locked = IsProfileEncrypted(profile);
        std::multiset<std::string> values;
        if (!Exists(profile + ext))
            return values;
        const MemIniFile file = MemIniFile::FromText(ext, Read(profile + ext));
        for (const std::string& section : file.ReadSections()) {
            for (const auto& [key, value] : file.ReadSectionValues(section)) {
                EXPECT_EQ(IsEnciphered(value), locked) << profile << ext << " [" << section << "] " << key << "="
                                                       << value << (locked ? " in clear in a locked profile" : "");
                values.insert(locked ? DecryptString(value, kPassword) : value);
            }
        }
        return values;
    }

    // What must hold after any kill and a start-up: only profile files and quick-form files in the folder (no
    // record, staged copy or temporary), each quick-form file beside its profile file, the registry listing
    // exactly the profiles whose files exist, the current profile one of them (or none), no profile marked
    // busy, and the quick-form files stored as their profile file says.
    std::set<std::string> ExpectConsistent() const {
        std::set<std::string> profiles;
        std::set<std::string> quickForms;
        for (const auto& entry : std::filesystem::directory_iterator(install.DataDir())) {
            const std::string file = entry.path().filename().string();
            const std::string stem = entry.path().stem().string();
            const std::string ext = entry.path().extension().string();
            if (ext == ".ini")
                profiles.insert(stem);
            else if (ext == ".ovd" || ext == ".ovf")
                quickForms.insert(stem);
            else
                ADD_FAILURE() << file << " left in the profiles folder";
        }
        for (const std::string& name : quickForms)
            EXPECT_TRUE(profiles.count(name)) << "quick-form files of '" << name << "' without their profile";
        const auto registered = install.Registered();
        EXPECT_EQ(std::set<std::string>(registered.begin(), registered.end()), profiles);
        const std::string current = RegReadString("CurrentProfile", kSectionCommon);
        EXPECT_TRUE(current == "Profiles" || profiles.count(current)) << "current profile '" << current << "'";
        for (const std::string& name : profiles) {
            EXPECT_NE(ReadProfileStamp(name), "busy") << name;
            (void)Values(name, ".ovd");
            (void)Values(name, ".ovf");
        }
        return profiles;
    }

    // Runs `operation` in a child process (Profiles) and kills it with SIGKILL after `delay`; returns how long
    // the operation took when it finished before that (the child tells through a pipe), else nothing.
    std::optional<std::chrono::microseconds> KillDuring(const std::function<void()>& operation,
                                                        std::chrono::microseconds delay) {
        int done[2];
        EXPECT_EQ(::pipe(done), 0);
        const auto start = std::chrono::steady_clock::now();
        std::cout.flush(); // a child must not write out this process's buffer again
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(done[0]);
            try {
                operation();
            } catch (...) {
            }

            (void)!::write(done[1], "x", 1);
            ::pause(); // the notification's receiver is the parent, which does not answer now
            ::_exit(0);
        }
        ::close(done[1]);
        // The child's notifications come to this process's window: they are answered while it waits.
        std::optional<std::chrono::microseconds> took;
        for (const auto deadline = start + delay;;) {
            (void)ProcessPendingSends();
            const auto now = std::chrono::steady_clock::now();
            pollfd finished{done[0], POLLIN, 0};
            if (::poll(&finished, 1, 0) > 0) {
                char byte = 0;
                if (::read(done[0], &byte, 1) == 1) // else the child died before it was done
                    took = std::chrono::duration_cast<std::chrono::microseconds>(now - start);
                break;
            }
            if (now >= deadline)
                break;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(done[0]);
        if (PendingProfileOperation())
            ++m_killedInTheMiddle;
        RunCoreStartup(); // the next program's start finishes what the killed one left
        return took;
    }

    // The kill loop: first the whole operation once to learn how long it takes, then `kills` runs killed at
    // random moments within that time, each followed by a start-up and `check`.
    void KillLoop(int kills, const std::function<void()>& operation, const std::function<void()>& check) {
        const auto whole = KillDuring(operation, std::chrono::seconds(5));
        ASSERT_TRUE(whole) << "the operation did not finish";
        check();
        std::mt19937 random(20261217);
        // Half the kills anywhere, half in the last fifth, where the files change after the staging.
        std::uniform_int_distribution<long> anywhere(0, whole->count());
        std::uniform_int_distribution<long> late(whole->count() * 4 / 5, whole->count());
        m_killedInTheMiddle = 0;
        for (int i = 0; i < kills && !HasFailure(); ++i) {
            SCOPED_TRACE("kill " + std::to_string(i));
            (void)KillDuring(operation, std::chrono::microseconds(i % 2 ? late(random) : anywhere(random)));
            check();
        }
        std::cout << "killed " << kills << " times, " << m_killedInTheMiddle
                  << " of them between the intent record and its removal; consistent after every start-up\n";
    }
    int m_killedInTheMiddle = 0;

    // The editor's start in the child process: the current profile selected and loaded.
    void StartEditor() {
        install.answers = {std::string(kPassword), std::string(kPassword)};
        Start();
    }

    void Record(int entries, int reportFd, Asking asking) {
        PwdCache().Set("A", kPassword); // the user gave the password when the profile was locked
        if (asking == Asking::EveryRecordSlowly) {
            // The user takes a moment to type it, while Profiles goes on locking and unlocking.
            install.answers = std::deque<std::optional<std::string>>(10 * entries, std::string(kPassword));
            install.whileAsked = [](const std::string&) { std::this_thread::sleep_for(std::chrono::milliseconds(10)); };
        }
        TProfile& profile = install.Profile();
        // What Profiles' notification makes the window do, once it has come: load the current profile. One that
        // Profiles renamed or deleted as the window loaded it is loaded once the next notification has come.
        const auto loadCurrent = [&] {
            for (int tries = 0; tries < 20 && !profile.FLoaded(); ++tries) {
                if (tries > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                const std::string current = RegReadString("CurrentProfile", kSectionCommon);
                if (current == "Profiles")
                    return; // none is current: the window holds none
                try {
                    if (FileExists(install.FileOf(current)))
                        (void)profile.LoadProfile(current);
                } catch (const std::exception&) {
                }
            }
        };
        loadCurrent();
        for (int i = 0; i < entries; ++i) {
            if (asking == Asking::EveryRecordSlowly)
                PwdCache().Clear();
            RecordResult result{.dropped = "the profile is not loaded"};
            if (profile.FLoaded()) {
                try {
                    result = RecordFieldValue(profile.View(), kForm,
                                              {"e" + std::to_string(i), "text", "v" + std::to_string(i)}, {});
                } catch (const std::exception& error) {
                    result.dropped = error.what(); // a profile deleted between its view and the record's first read
                }
            }
            const std::string line = std::to_string(i) + " " + (result.dropped.empty() ? "written" : "dropped") + " " +
                                     profile.FName() + "\n";
            (void)!::write(reportFd, line.data(), line.size());
            if (!result.dropped.empty()) {
                // Profiles' notification takes a moment to come.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                profile.ClearProfile();
                loadCurrent();
            }
        }
    }

    // A process that records `entries` entries into the current profile as a browser window would: from the
    // window's view of the profile; a record dropped because the profile changed is followed by loading the
    // current profile again, as Profiles' notification makes the window do.
    pid_t StartRecorder(int entries, int reportFd, Asking asking) {
        std::cout.flush();
        const pid_t child = ::fork();
        if (child != 0)
            return child;
        // The child never returns into the test: whatever happens, it ends here.
        try {
            Record(entries, reportFd, asking);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
};

std::vector<Report> ReadReports(int fd, const std::function<void(std::size_t)>& progress) {
    std::vector<Report> reports;
    std::string pending;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            std::istringstream line(pending.substr(0, end));
            Report report;
            std::string state;
            line >> report.entry >> state >> report.profile;
            report.written = state == "written";
            reports.push_back(report);
            progress(reports.size());
        }
    }
    return reports;
}

TEST_F(ProfileSyncTest, RecordingWhileProfilesChangesTheProfileLosesNothingAndLeavesNothingBehind) {
    const int entries = test::StressSize(120, 600);
    struct Case {
        const char* operation;
        bool startLocked;
        std::function<void(ProfileSyncTest&, int round)> step; // one operation of Profiles
        Asking asking = Asking::Cached;
    };
    const Case cases[] = {
        {"lock", false, [](ProfileSyncTest& t, int) { t.editor.Lock(); }},
        {"unlock", true, [](ProfileSyncTest& t, int) { t.editor.Lock(); }},
        {"unlock, the password asked at every record", true, [](ProfileSyncTest& t, int) { t.editor.Lock(); },
         Asking::EveryRecordSlowly},
        {"rename", false,
         [](ProfileSyncTest& t, int round) {
             t.view.names = {std::string(round % 2 ? "A" : "B")};
             t.editor.Rename();
         }},
        {"delete", false,
         [](ProfileSyncTest& t, int round) {
             if (round == 0)
                 t.editor.Delete();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        std::filesystem::remove_all(install.DataDir());
        std::filesystem::create_directories(install.DataDir());
        RegDeleteKeyTree(RootKey::LocalMachine, "Software\\OvraScribe\\Profiles");
        ForgetParsedQuickForms();
        ProfileA(20, c.startLocked);
        install.answers = std::deque<std::optional<std::string>>(200, std::string(kPassword));
        Start();
        ASSERT_TRUE(editor.IsLoaded());

        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        const pid_t recorder = StartRecorder(entries, reports[1], c.asking);
        ::close(reports[1]);
        std::atomic<std::size_t> recorded{0};
        std::vector<Report> results;
        std::thread reader([&] { results = ReadReports(reports[0], [&](std::size_t n) { recorded = n; }); });
        int rounds = 0;
        while (recorded < static_cast<std::size_t>(entries)) {
            if (recorded >= static_cast<std::size_t>(entries / 4) || c.operation != std::string("delete")) {
                c.step(*this, rounds);
                ++rounds;
            }
            // Between commands Profiles answers what the recording window sends it.
            for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3);
                 std::chrono::steady_clock::now() < until;)
                (void)WaitForSends(std::chrono::milliseconds(1));
        }
        reader.join();
        ::close(reports[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(recorder, &status, 0), recorder);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // Locking ends locked, unlocking ends plain: one more step when the count of steps left it the other way.
        if ((c.operation == std::string("lock")) != editor.IsLocked() && c.operation != std::string("rename") &&
            c.operation != std::string("delete"))
            editor.Lock();
        ASSERT_GT(rounds, 0);
        std::cout << c.operation << ": " << rounds << " rounds of the command while " << entries << " records ran, "
                  << std::count_if(results.begin(), results.end(), [](const Report& r) { return r.written; })
                  << " written\n";

        const std::set<std::string> profiles = ExpectConsistent();
        if (c.operation == std::string("delete")) {
            EXPECT_TRUE(profiles.empty()) << "a file of the deleted profile came back";
            continue;
        }
        ASSERT_EQ(profiles.size(), 1u);
        const std::string name = *profiles.begin();
        EXPECT_EQ(IsProfileEncrypted(name), c.operation == std::string("lock"));
        const std::multiset<std::string> values = Values(name, ".ovf");
        int written = 0;
        for (const Report& report : results) {
            if (!report.written)
                continue;
            ++written;
            EXPECT_TRUE(values.count("v" + std::to_string(report.entry)))
                << "entry " << report.entry << " was recorded into '" << report.profile << "' and is lost";
        }
        // Only a deleted profile drops a record: a locked one asks for its password, a renamed one is followed.
        EXPECT_EQ(written, entries);
        for (int i = 0; i < 20; ++i)
            EXPECT_TRUE(values.count("plain" + std::to_string(i))) << "plain" << i;
    }
}

TEST_F(ProfileSyncTest, LockAndUnlockKilledAnywhereLeaveTheProfileWhollyUnderOneKey) {
    ProfileA(5000);
    const std::multiset<std::string> before = Values("A", ".ovf");
    KillLoop(
        12,
        [&] {
            StartEditor();
            editor.Lock();
        },
        [&] {
            EXPECT_EQ(ExpectConsistent(), std::set<std::string>{"A"});
            EXPECT_EQ(Values("A", ".ovf"), before);
        });
    // Dead right at each step that changes a file: before the sites file, the forms file or the profile file
    // takes its new content (the child inherits where to die).
    for (const char* step : {"A.ovd", "A.ovf", "A.ini"}) {
        SCOPED_TRACE(std::string("dead before ") + step);
        files.dieOn = step;
        EXPECT_FALSE(KillDuring(
            [&] {
                StartEditor();
                editor.Lock();
            },
            std::chrono::seconds(5)));
        files.dieOn.clear();
        EXPECT_EQ(ExpectConsistent(), std::set<std::string>{"A"});
        EXPECT_EQ(Values("A", ".ovf"), before);
    }
}

TEST_F(ProfileSyncTest, RenameKilledAnywhereLeavesEveryFileUnderOneName) {
    ProfileA(200);
    const std::multiset<std::string> before = Values("A", ".ovf");
    KillLoop(
        40,
        [&] {
            view.names = {std::string(Exists("A.ini") ? "B" : "A")};
            StartEditor();
            editor.Rename();
        },
        [&] {
            const auto profiles = ExpectConsistent();
            ASSERT_EQ(profiles.size(), 1u);
            EXPECT_EQ(Values(*profiles.begin(), ".ovf"), before);
            EXPECT_EQ(RegReadString("CurrentProfile", kSectionCommon), *profiles.begin());
        });
}

TEST_F(ProfileSyncTest, DeleteKilledAnywhereDeletesAllOrNothing) {
    ProfileA(200);
    // A recording killed in the middle of its write: its temporary copy of the forms file.
    const std::string leftover = install.DataDir() + "A.ovf.tmp999999-0";
    const auto prepare = [&] {
        if (!Exists("A.ini"))
            ProfileA(200);
        if (!FileExists(leftover))
            WriteFileAtomic(leftover, Read("A.ovf"));
    };
    prepare();
    KillLoop(
        40,
        [&] {
            StartEditor();
            editor.Delete();
        },
        [&] {
            EXPECT_FALSE(FileExists(leftover)) << "a killed recording's temporary outlived the start-up";
            const auto profiles = ExpectConsistent();
            EXPECT_TRUE(profiles.empty() || profiles == std::set<std::string>{"A"});
            prepare();
        });
}

} // namespace
} // namespace ovra
