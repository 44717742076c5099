// The profile store: the lock flag, the registry list and its agreement with the files (by name), the
// single-profile rule, password proof and cache, and the start of Profiles with its password kept off the
// command line. Registry writes that are refused never start a round of notifications.

#include "core/ProfileStore.h"
#include "platform/ui/FakeMessageBoxes.h"
#include "tests/core/ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace ovra {
namespace {

using test::Notice;
using test::ProfileInstall;

using Names = std::vector<std::string>;

// Each test gets a new ProfileInstall, which holds the folders, registry keys, recorded
// notifications and scripted dialog answers used below.
class ProfileStoreTest : public ::testing::Test {
protected:
    // Each file holds its own name as FirstName, so no profile file is empty.
    void WriteFiles(const Names& names) {
        for (const std::string& name : names)
            m_install.WriteProfile(name, {{"Personal", "FirstName", name}});
    }

    ProfileInstall m_install;
};

// The Encrypted key is read as an integer: any non-zero number locks. 0, an empty value, text such
// as yes, a missing key and a missing file all count as unlocked.
TEST_F(ProfileStoreTest, EncryptedFlagReadsAsAnInteger) {
    const struct {
        const char* header;
        bool locked;
    } cases[] = {
        {"Encrypted=1", true},    {"Encrypted=2", true}, {"Encrypted=0", false},
        {"Encrypted=yes", false}, {"Encrypted=", false}, {"Other=1", false},
    };
    // The same file P is rewritten for each case, so each answer depends only on that case's
    // header.
    for (const auto& c : cases) {
        m_install.WriteRaw("P", std::string("[OvraScribe]\r\n") + c.header + "\r\n");
        EXPECT_EQ(IsProfileEncrypted("P"), c.locked) << c.header;
    }
    EXPECT_FALSE(IsProfileEncrypted("Missing"));
}

// A password passed to WriteProfile makes the file locked. A window profile with no name follows
// every IsProfileEncrypted answer; once Plain is loaded, only a check of Plain itself changes
// FLocked.
TEST_F(ProfileStoreTest, EncryptedFlagUpdatesOnlyTheWindowsOwnProfile) {
    m_install.WriteProfile("Mine", {}, "pw");
    m_install.WriteProfile("Other", {}, "pw");
    TProfile& profile = m_install.Profile();

    ASSERT_EQ(profile.FName(), "");
    EXPECT_TRUE(IsProfileEncrypted("Other"));
    EXPECT_TRUE(profile.FLocked()) << "a profile without a name takes any answer";

    m_install.WriteProfile("Plain", {});
    ASSERT_TRUE(profile.LoadProfile("Plain"));
    EXPECT_TRUE(IsProfileEncrypted("Other"));
    EXPECT_FALSE(profile.FLocked()) << "another profile's lock leaves the window's alone";
    // Plain is rewritten as locked after it was loaded; FLocked catches up only when
    // IsProfileEncrypted is asked about exactly "Plain", because "plain" names no file.
    m_install.WriteProfile("Plain", {}, "pw");
    EXPECT_FALSE(IsProfileEncrypted("plain")) << "the name must match with case; the file does not exist";
    EXPECT_FALSE(profile.FLocked());
    EXPECT_TRUE(IsProfileEncrypted("Plain"));
    EXPECT_TRUE(profile.FLocked());
}

// Without a registry list the caller's names are kept and sorted. Once names are registered, the
// list is replaced by them, sorted without case by byte value, so the name starting with a byte
// above 127 comes after the ASCII names. Neither call sends a notification.
TEST_F(ProfileStoreTest, ProfileListIsSortedWithoutCaseAndKeptWithoutARegistryList) {
    Names list = {"kept", "also kept"};
    GetProfileList(list);
    EXPECT_EQ(list, (Names{"also kept", "kept"}));
    m_install.Register({"beta", "Alpha", "\xC4rger", "gamma"});
    GetProfileList(list);
    EXPECT_EQ(list, (Names{"Alpha", "beta", "gamma", "\xC4rger"}));
    EXPECT_TRUE(m_install.notices.empty());
}

// A single registered profile is also written as CurrentProfile, with one notification whose two
// fields are empty. The second call finds it already current and sends nothing.
TEST_F(ProfileStoreTest, SoleProfileBecomesCurrentOnceWithOneNotification) {
    m_install.Register({"Only"});
    Names list;
    GetProfileList(list);
    EXPECT_EQ(RegReadString("CurrentProfile", kSectionCommon), "Only");
    EXPECT_EQ(m_install.notices, (std::vector<Notice>{{"", ""}}));
    GetProfileList(list);
    EXPECT_EQ(m_install.notices.size(), 1u) << "a sole profile that already is current causes nothing";
}

// One sync scenario: registered names and files before, whether SyncProfiles reports a change, the
// sorted registered names after, and the notifications caused.
struct SyncCase {
    const char* label;
    Names registered;
    Names files;
    bool changed;
    Names after;
    size_t notices;
};

// A change is found by comparing name sets, so equal counts with one different name still count. A
// registered name with a path part such as ../A is dropped.
TEST_F(ProfileStoreTest, SyncComparesNamesAndNotCounts) {
    const SyncCase cases[] = {
        {"same names", {"A", "B"}, {"A", "B"}, false, {"A", "B"}, 0},
        {"same count, other names", {"A", "B", "C"}, {"A", "B", "D"}, true, {"A", "B", "D"}, 1},
        // The sync's own notification, then the sole remaining profile becomes current.
        {"a file gone", {"A", "B"}, {"A"}, true, {"A"}, 2},
        // The sole registered profile becomes current first, then the sync's own notification.
        {"a new file", {"A"}, {"A", "B"}, true, {"A", "B"}, 2},
        {"no list yet", {}, {"A", "B"}, true, {"A", "B"}, 1},
        {"registered name that would leave the folder", {"A", "../A"}, {"A"}, true, {"A"}, 2},
    };
    // Each case starts from an empty Profiles key, an empty CurrentProfile, a recreated data
    // folder and cleared notices, so no case inherits the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RegDeleteKeyTree(RootKey::LocalMachine, "Software\\OvraScribe\\Profiles");
        RegWriteString("CurrentProfile", "", kSectionCommon);
        std::filesystem::remove_all(m_install.DataDir());
        std::filesystem::create_directories(m_install.DataDir());
        m_install.Register(c.registered);
        WriteFiles(c.files);
        m_install.notices.clear();

        EXPECT_EQ(SyncProfiles(), c.changed);
        Names registered = m_install.Registered();
        std::sort(registered.begin(), registered.end());
        EXPECT_EQ(registered, c.after);
        EXPECT_EQ(m_install.notices.size(), c.notices);
        // Every notification here, from the sync or from making a sole profile current, carries
        // two empty fields.
        for (const Notice& notice : m_install.notices)
            EXPECT_EQ(notice, (Notice{"", ""}));
    }
}

// Files named .ini and .hidden.ini, an A.ovd file and a folder named Folder.ini are not taken as
// profiles, so the list stays {"A"} and no change is reported.
TEST_F(ProfileStoreTest, SyncSkipsHiddenFilesFoldersAndOtherExtensions) {
    m_install.Register({"A"});
    WriteFiles({"A"});
    m_install.Root().WriteFile("inst/Data/.ini", "");
    m_install.Root().WriteFile("inst/Data/.hidden.ini", "");
    m_install.Root().WriteFile("inst/Data/A.ovd", "");
    std::filesystem::create_directories(m_install.DataDir() + "Folder.ini");
    EXPECT_FALSE(SyncProfiles());
    EXPECT_EQ(m_install.Registered(), Names{"A"});
}

// With the product key read-only, SyncProfiles and LoadProfile of the missing Gone fail and send
// nothing; the one recorded notice names Gone and comes from PrepareProfile.
TEST_F(ProfileStoreTest, RefusedRegistryWritesStartNoRoundOfNotifications) {
    m_install.Register({"A", "Gone"});
    WriteFiles({"A", "B"});
    RegWriteString("CurrentProfile", "Gone", kSectionCommon);
    RegSetReadOnly(RootKey::LocalMachine, "Software\\OvraScribe", true);

    EXPECT_FALSE(SyncProfiles()) << "nothing could change";
    EXPECT_FALSE(m_install.Profile().LoadProfile("Gone"));
    m_install.Profile().PrepareProfile("Gone");
    RegSetReadOnly(RootKey::LocalMachine, "Software\\OvraScribe", false);
    EXPECT_EQ(m_install.notices, (std::vector<Notice>{{"Gone", ""}})) << "only PrepareProfile's own notification";

    // With only Common read-only, a sole registered profile cannot become current, and the notice
    // count stays at the one from the first part.
    RegDeleteKeyTree(RootKey::LocalMachine, "Software\\OvraScribe\\Profiles");
    m_install.Register({"Only"});
    RegSetReadOnly(RootKey::LocalMachine, "Software\\OvraScribe\\Common", true);
    Names list;
    GetProfileList(list);
    RegSetReadOnly(RootKey::LocalMachine, "Software\\OvraScribe\\Common", false);
    EXPECT_EQ(m_install.notices.size(), 1u) << "a refused CurrentProfile write is not announced";
}

// The password is proved against the header's check value, so the match is exact and
// case-sensitive; a missing file, or a locked one without a check value, fails. Setting "cached"
// before each case shows that a right answer keeps the cache entry and a wrong one removes it.
TEST_F(ProfileStoreTest, PasswordCheckProvesAgainstTheHeaderAndDropsWrongCacheEntries) {
    m_install.WriteProfile("Safe", {}, "pw=1");
    m_install.WriteRaw("NoCheck", "[OvraScribe]\r\nEncrypted=1\r\n");
    const struct {
        const char* name;
        const char* password;
        bool right;
    } cases[] = {
        {"Safe", "pw=1", true}, {"Safe", "pw", false},    {"Safe", "PW=1", false},
        {"Safe", "", false},    {"Missing", "pw", false}, {"NoCheck", "pw", false},
    };
    for (const auto& c : cases) {
        PwdCache().Set(c.name, "cached");
        EXPECT_EQ(CheckProfilePassword(c.name, c.password), c.right) << c.name << " / " << c.password;
        EXPECT_EQ(PwdCache().Lookup(c.name).has_value(), c.right) << c.name << " / " << c.password;
    }
}

// With the dialog cancelled LoadProfile fails, yet Safe stays the window's profile, which an empty
// name then means. The cache look-up ignores case, fills both the output and FPassword, and asks
// nothing new; for another profile the dialog is asked and FPassword is left alone.
TEST_F(ProfileStoreTest, PasswordComesFromTheCacheElseFromTheDialog) {
    TProfile& profile = m_install.Profile();
    m_install.WriteProfile("Safe", {}, "pw");
    m_install.answers = {std::nullopt}; // cancelled
    ASSERT_FALSE(profile.LoadProfile("Safe"));

    PwdCache().Set("SAFE", "from cache");
    std::string password = "stale";
    GetProfilePassword("", password); // the window's own profile
    EXPECT_EQ(password, "from cache");
    EXPECT_EQ(profile.FPassword(), "from cache");
    EXPECT_EQ(m_install.asked, Names{"Safe"});
    EXPECT_EQ(PwdCache().Lookup("Safe"), "from cache") << "the cache is not changed here";

    m_install.answers = {"typed"};
    GetProfilePassword("Other", password);
    EXPECT_EQ(password, "typed");
    EXPECT_EQ(profile.FPassword(), "from cache") << "another profile's password is not the window's";
    EXPECT_EQ(m_install.asked, (Names{"Safe", "Other"}));
}

// Entries are stored as name=password and split at the first '=', so a password may hold '=' but a
// name holding one is never found. Setting an existing name in another case replaces the password
// but keeps the first spelling, and Remove reports whether it removed anything.
TEST_F(ProfileStoreTest, CacheEntriesSplitAtTheFirstEqualsSign) {
    PwdCache().Set("Home", "a=b");
    EXPECT_EQ(PwdCache().Lookup("home"), "a=b");
    PwdCache().Set("HOME", "c");
    EXPECT_EQ(PwdCache().Lines(), Names{"Home=c"}) << "one entry per name, the first keeps its place and case";
    PwdCache().Set("x=y", "pw");
    EXPECT_EQ(PwdCache().Lookup("x=y"), std::nullopt) << "a name with \"=\" is never found";
    EXPECT_EQ(PwdCacheEntry::Parse("Home=a=b").password, "a=b");
    EXPECT_TRUE(PwdCache().Remove("home"));
    EXPECT_FALSE(PwdCache().Remove("home"));
}

// Profiles stand-in: records its arguments, its folder and the entry it was handed, then renames the record
// into place so the test never reads half of it.
constexpr char kEditorScript[] = R"sh(#!/bin/sh
{
  echo "args=$#"
  echo "dir=$(pwd)/"
  echo "secret-in-environment=$(env | grep -c S3cr3t)"
  if [ -n "$OVRA_PROFILES_ENTRY_FD" ]; then echo "entry=$(cat /dev/fd/$OVRA_PROFILES_ENTRY_FD)"; else echo "entry-none"; fi
} > record.tmp
mv record.tmp record
)sh";

// The script becomes the executable ProfilesExe, and Safe is locked with a password that holds '='
// and the marker S3cr3t the script counts in its environment.
class RunProfilesEditorTest : public ProfileStoreTest {
protected:
    RunProfilesEditorTest() {
        const std::string program = m_install.Root().WriteFile("inst/Profiles", kEditorScript);
        ::chmod(program.c_str(), 0755);
        RegWriteString("ProfilesExe", program, kSectionCommon);
        m_install.WriteProfile("Safe", {}, "S3cr3t=x");
    }
    // Polls up to 500 times 20 ms until the script's renamed record exists, then reads and deletes
    // it, so a later launch in the same test writes a new one.
    std::string Record() const {
        const std::string path = m_install.DataDir() + "record";
        for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::filesystem::remove(path);
        return text.str();
    }
};

// After the dialog's answer unlocks Safe, the program starts in the data folder with no arguments.
// It reads the line "Safe=S3cr3t=x" from the descriptor named by its variable, and the marker is
// absent from its environment.
TEST_F(RunProfilesEditorTest, HandsTheCachedPasswordOverAPipeNeverOnTheCommandLine) {
    m_install.answers = {"S3cr3t=x"};
    ASSERT_TRUE(m_install.Profile().LoadProfile("Safe"));
    RunProfilesEditor();
    EXPECT_EQ(Record(), "args=0\ndir=" + m_install.DataDir() + "\nsecret-in-environment=0\nentry=Safe=S3cr3t=x\n");
}

// A cancelled dialog leaves the profile locked; the program still starts, with no entry variable
// set.
TEST_F(RunProfilesEditorTest, StartsWithoutEntryWhileTheProfileIsStillLocked) {
    m_install.answers = {std::nullopt};
    ASSERT_FALSE(m_install.Profile().LoadProfile("Safe"));
    RunProfilesEditor();
    EXPECT_EQ(Record(), "args=0\ndir=" + m_install.DataDir() + "\nsecret-in-environment=0\nentry-none\n");
}

// The first launch has no entry to hand; the second uses the cached password, so no dialog answers
// are needed. Each failure shows one error box with the system's message for a missing file.
TEST_F(RunProfilesEditorTest, FailedStartShowsTheSystemsErrorBox) {
    FakeMessageBoxes boxes;
    RegWriteString("ProfilesExe", m_install.Root().Path() + "inst/NoSuchProgram", kSectionCommon);
    RunProfilesEditor();
    PwdCache().Set("Safe", "S3cr3t=x");
    m_install.answers = {};
    ASSERT_TRUE(m_install.Profile().LoadProfile("Safe"));
    RunProfilesEditor();
    const auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 2u);
    for (const auto& box : shown) {
        EXPECT_EQ(box.icon, MsgIcon::Error);
        EXPECT_EQ(box.text, "No such file or directory");
    }
}

// The whole line is read from the descriptor named in the variable, and the variable is then
// unset, so a second call finds nothing. Descriptor 0, a descriptor open on /dev/null, non-numeric
// text and a number with no open descriptor are all refused.
TEST(ProfilesEditorEntryTest, ReadsTheHandedLineOnceAndOnlyFromAPipe) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string line = "Home=secret";
    // The write end is closed before the read, so the reader meets end of file right after the
    // line.
    ASSERT_EQ(::write(fds[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
    ::close(fds[1]);
    ::setenv(kProfilesEditorEntryVariable, std::to_string(fds[0]).c_str(), 1);
    EXPECT_EQ(ReceiveProfilesEditorEntry(), line);
    EXPECT_EQ(std::getenv(kProfilesEditorEntryVariable), nullptr);
    EXPECT_EQ(ReceiveProfilesEditorEntry(), std::nullopt);

    const int file = ::open("/dev/null", O_RDONLY);
    for (const std::string& bad : Names{"0", std::to_string(file), "x", "99999"}) {
        ::setenv(kProfilesEditorEntryVariable, bad.c_str(), 1);
        EXPECT_EQ(ReceiveProfilesEditorEntry(), std::nullopt) << bad;
    }
    ::close(file);
}

} // namespace
} // namespace ovra
