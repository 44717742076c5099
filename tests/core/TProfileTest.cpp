// The profile object: rows in load order, every composed value and its part counter, the locked-profile paths
// with the password state each notification sends, missing and reserved names, captions, and bad files.

#include "core/ProfileStamp.h"
#include "core/ProfileStore.h"
#include "core/ValueEncryption.h"
#include "tests/core/ProfileOperationSupport.h"
#include "tests/core/ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace ovra {
namespace {

using test::Notice;
using test::ProfileInstall;
using test::SampleRows;

// Fixture giving each test a fresh ProfileInstall and the profile object that install hands out.
class TProfileTest : public ::testing::Test {
protected:
    ProfileInstall m_install;
    // This reference is bound during construction in declaration order, so m_install must stay
    // declared above it; swapping the two fields would bind it to an object not yet built.
    TProfile& m_profile = m_install.Profile();
};

// The two summary rows, FullName and Address under section "Summary", come before the file's rows.
// File row i therefore sits at index i + 2, and Count is rows.size() + 2. The header section adds
// no row of its own.
TEST_F(TProfileTest, LoadsSummaryRowsFirstThenEveryKeyInFileOrderWithoutTheHeader) {
    m_install.WriteProfile("Home", SampleRows());
    ASSERT_TRUE(m_profile.LoadProfile("Home"));
    EXPECT_TRUE(m_profile.FLoaded());
    EXPECT_FALSE(m_profile.FLocked());
    EXPECT_EQ(m_profile.FName(), "Home");

    const auto rows = SampleRows();
    ASSERT_EQ(m_profile.Count(), rows.size() + 2);
    EXPECT_EQ(m_profile.Strings()[0], "Summary");
    EXPECT_EQ(m_profile.name()[0], "FullName");
    EXPECT_EQ(m_profile.name()[1], "Address");
    // A summary row stores an empty value; its text exists only as composed by Getvalue.
    EXPECT_EQ(m_profile.value()[0], "");
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(m_profile.Strings()[i + 2], rows[i].section);
        EXPECT_EQ(m_profile.name()[i + 2], rows[i].key);
        EXPECT_EQ(m_profile.value()[i + 2], rows[i].value) << rows[i].key;
    }
}

// Even with no data rows, the composed values keep their shape. FullName joins three empty parts
// with spaces into two spaces. Address joins seven empty parts with ", " into six separators.
TEST_F(TProfileTest, HeaderOnlyProfileHasTheTwoSummaryRows) {
    m_install.WriteRaw("Empty", "[OvraScribe]\r\nEncrypted=0\r\nValue=\r\n");
    ASSERT_TRUE(m_profile.LoadProfile("Empty"));
    EXPECT_EQ(m_profile.Count(), 2u);
    EXPECT_EQ(m_profile.Getvalue("FullName", 0), "  ");
    EXPECT_EQ(m_profile.Getvalue("Address", 0), ", , , , , , ");
}

// One Getvalue expectation: the key as passed, the part index (0 for the whole value, 1 and up for
// a piece), and the expected text.
struct GetvalueCase {
    const char* name;
    int part;
    const char* expected;
};

// Composed names need their exact spelling, but plain keys match in any case, as "firstname" and
// "EMAIL" show. A phone splits at its first space: "44 20 7123" gives "44" and "20 7123". A value
// with no space, like "12345", leaves part 1 empty and puts all of it in part 2. Asking for a part
// past the last gives "".
TEST_F(TProfileTest, GetvalueComposesSplitsAndLooksUpWithoutCase) {
    m_install.WriteProfile("Home", SampleRows());
    ASSERT_TRUE(m_profile.LoadProfile("Home"));
    const GetvalueCase cases[] = {
        {"FullName", 0, "Anna Maria Gr\xFCn"},
        {"fullname", 0, ""}, // another case does not compose: row 0 by key, its empty value
        {"Address", 0, "UK, , , London, High St, , "},
        {"HomePhone", 0, "44 20 7123"},
        {"HomePhone", 1, "44"},
        {"HomePhone", 2, "20 7123"},
        {"HomePhone", 3, ""},
        {"JobPhone", 0, "12345"},
        {"JobPhone", 1, ""},
        {"JobPhone", 2, "12345"},
        {"CellPhone", 2, ""},
        {"firstname", 0, "Anna"},
        {"EMAIL", 0, "anna@example.org"}, // the first of two rows with that key
        {"BirthDate", 0, "05/03/1970"},
        {"CardExpires", 0, "01/12/2030"},
        {"Comments", 0, "line 1\r\nline 2"},
        {"NoSuchKey", 0, ""},
    };
    // Each mismatch names the key and part, so the failing table row can be found.
    for (const auto& c : cases)
        EXPECT_EQ(m_profile.Getvalue(c.name, c.part), c.expected) << c.name << " part " << c.part;
}

// The city is the fourth of the seven Address parts. The other six parts are empty, yet every ", "
// separator stays, so each part keeps its position.
TEST_F(TProfileTest, AddressWithOnlyTheCityKeepsEverySeparator) {
    m_install.WriteProfile("City", {{"Address", "City", "Paris"}});
    ASSERT_TRUE(m_profile.LoadProfile("City"));
    EXPECT_EQ(m_profile.Getvalue("Address", 0), ", , , Paris, , , ");
}

// Each table row gives the counter that Getvalue sets for that name. FullName sets 3; phone names,
// including "Fax", set phoneParts to 2; birth-date names set 3; card-expiry names set 2.
// "Address", "BirthMonth" and the wrongly cased "fullname" set none. Part 7 lies past every
// composed value, so a counter is set whatever part is asked.
TEST_F(TProfileTest, GetvalueSetsOnlyItsOwnCounterAndNeverClearsOne) {
    m_install.WriteProfile("Home", SampleRows());
    ASSERT_TRUE(m_profile.LoadProfile("Home"));
    struct Case {
        const char* name;
        CompositeCounters expected;
    } const cases[] = {
        {"FullName", {3, 0, 0, 0}},        {"HomePhone", {0, 2, 0, 0}},        {"Fax", {0, 2, 0, 0}},
        {"BirthDate", {0, 0, 3, 0}},       {"BirthDay", {0, 0, 3, 0}},         {"CardExpires", {0, 0, 0, 2}},
        {"CardExpiresYear", {0, 0, 0, 2}}, {"CardExpiresMonth", {0, 0, 0, 2}}, {"Address", {0, 0, 0, 0}},
        {"BirthMonth", {0, 0, 0, 0}},      {"fullname", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The counters live in the current window context. Zeroing them before each row keeps one
        // row's result from leaking into the next.
        CompositeCounters& counters = CurrentWindowContext().Counters();
        counters = {};
        (void)m_profile.Getvalue(c.name, 7);
        EXPECT_EQ(counters.fullNameParts, c.expected.fullNameParts) << c.name;
        EXPECT_EQ(counters.phoneParts, c.expected.phoneParts) << c.name;
        EXPECT_EQ(counters.birthDateParts, c.expected.birthDateParts) << c.name;
        EXPECT_EQ(counters.cardExpiresParts, c.expected.cardExpiresParts) << c.name;
    }
    // With fullNameParts preset to 1, a phone lookup must leave it at 1: a lookup raises only its
    // own counter and never zeroes the others.
    FullNameParts() = 1;
    (void)m_profile.Getvalue("HomePhone", 0);
    EXPECT_EQ(FullNameParts(), 1) << "counted down by the page fill, never cleared by Getvalue";
}

// Counters belong to the current WindowContext. A scope switches to another context, and a new
// thread starts in its own default one, so counts set there never show in this thread's context.
TEST_F(TProfileTest, EachWindowSeesTheCountersOfItsOwnCalls) {
    m_install.WriteProfile("Home", SampleRows());
    ASSERT_TRUE(m_profile.LoadProfile("Home"));
    FullNameParts() = 0;
    WindowContext other;
    {
        WindowContextScope scope(other);
        (void)m_profile.Getvalue("FullName", 0);
        EXPECT_EQ(FullNameParts(), 3);
    }
    // Leaving the scope brings back the fixture's context, where the counter was set to 0 before
    // the scope.
    EXPECT_EQ(FullNameParts(), 0);
    std::thread worker([&] {
        (void)m_profile.Getvalue("HomePhone", 0);
        EXPECT_EQ(PhoneParts(), 2);
        EXPECT_EQ(ThreadProfile(), nullptr) << "a thread's default context has no profile";
    });
    worker.join();
    // The worker's 2 went to the worker's own context; this thread's counter is still 0.
    EXPECT_EQ(PhoneParts(), 0);
}

// "Gone" is registered but has no file. PrepareProfile drops it from the list, loads nothing and
// still sends one notice, carrying an empty password state.
TEST_F(TProfileTest, MissingProfileIsRepairedAndNotifiedWithAnEmptyPassword) {
    m_install.WriteProfile("Other", SampleRows());
    m_install.Register({"Gone", "Other"});
    RegWriteString("CurrentProfile", "Gone", kSectionCommon);

    m_profile.PrepareProfile("Gone");
    EXPECT_FALSE(m_profile.FLoaded());
    EXPECT_EQ(m_profile.Count(), 0u);
    EXPECT_EQ(m_install.Registered(), std::vector<std::string>{"Other"});
    // The sole remaining profile became current through the list's own rule.
    EXPECT_EQ(RegReadString("CurrentProfile", kSectionCommon), "Other");
    ASSERT_FALSE(m_install.notices.empty());
    EXPECT_EQ(m_install.notices.back(), (Notice{"Gone", ""}));
}

// "Profiles" is refused as a name even though a file exists for it: no rows are read and false is
// returned. The call still brings the registered list in line with the files, dropping "Stale",
// which has no file.
TEST_F(TProfileTest, ProfilesReadsNoFileButBringsTheListInLine) {
    m_install.WriteProfile("Profiles", SampleRows());
    m_install.Register({"Profiles", "Stale"});
    EXPECT_FALSE(m_profile.LoadProfile("Profiles"));
    EXPECT_EQ(m_profile.Count(), 0u);
    EXPECT_EQ(m_install.Registered(), std::vector<std::string>{"Profiles"});
}

// Locked profile paths: what the dialog is asked, what loads, what the cache and FPassword keep, and the
// password state that PrepareProfile sends.
struct LockedCase {
    // Shown by SCOPED_TRACE, so a failure names its case.
    const char* label;
    // Password placed in PwdCache before the call; nullopt leaves the cache empty.
    std::optional<std::string> cached;
    // Dialog answers handed out in order; nullopt stands for a cancelled dialog.
    std::deque<std::optional<std::string>> answers;
    bool loaded;
    // How many times the dialog must have been shown.
    size_t asked;
    // Cache entry expected for the profile after the call.
    std::optional<std::string> cachedAfter;
    // Password state carried by the single notice: the password when it opened the profile,
    // otherwise the refused marker.
    std::string sentState;
};

TEST_F(TProfileTest, LockedProfilePathsAndThePasswordStateTheySend) {
    // The refused state is a one-character string holding NUL. It is distinct from the empty state
    // sent for a missing or plain profile.
    const std::string locked(1, '\0');
    const LockedCase cases[] = {
        {"cached right", "s3cret", {}, true, 0, "s3cret", "s3cret"},
        {"cached wrong: nothing asked, entry dropped", "old", {"s3cret"}, false, 0, std::nullopt, locked},
        {"asked right", std::nullopt, {"s3cret"}, true, 1, "s3cret", "s3cret"},
        {"asked wrong", std::nullopt, {"guess"}, false, 1, std::nullopt, locked},
        {"cancelled", std::nullopt, {std::nullopt}, false, 1, std::nullopt, locked},
    };
    m_install.WriteProfile("Safe", SampleRows(), "s3cret");
    // Every case starts from an empty cache, a fresh answer queue, and no recorded dialogs or
    // notices.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PwdCache().Clear();
        if (c.cached)
            PwdCache().Set("Safe", *c.cached);
        m_install.answers = c.answers;
        m_install.asked.clear();
        m_install.notices.clear();

        m_profile.PrepareProfile("Safe");
        EXPECT_TRUE(m_profile.FLocked());
        EXPECT_EQ(m_profile.FLoaded(), c.loaded);
        EXPECT_EQ(m_install.asked.size(), c.asked);
        // The cache was filled under "Safe" but is read as "safe", so the lookup must ignore case.
        // A wrong cached password brings no dialog: the queued answer stays unused and the entry
        // is removed.
        EXPECT_EQ(PwdCache().Lookup("safe"), c.cachedAfter);
        // A refused password is not kept, so no later encryption can use it.
        EXPECT_EQ(m_profile.FPassword(), c.loaded ? "s3cret" : "");
        ASSERT_EQ(m_install.notices.size(), 1u);
        EXPECT_EQ(m_install.notices[0], (Notice{"Safe", c.sentState}));
        if (c.loaded) {
            EXPECT_EQ(m_profile.Getvalue("FullName", 0), "Anna Maria Gr\xFCn");
            EXPECT_EQ(m_profile.Getvalue("Comments", 0), "line 1\r\nline 2");
        } else {
            EXPECT_EQ(m_profile.Count(), 0u);
            // With nothing loaded there is no password, so an empty key leaves the value as it is.
            EXPECT_EQ(EncryptValue("plain", ""), "plain");
        }
    }
}

// The user may take a while to answer the password dialog, and meanwhile Profiles may change the profile: what
// it is after the answer counts. A profile unlocked meanwhile loads plain (not refused for the password that
// was right); one locked anew under another password refuses the old one; one renamed is not loaded, and the
// name Profiles made current stays current.
TEST_F(TProfileTest, WhatProfilesDoesWhileThePasswordIsAskedCountsAfterTheAnswer) {
    const std::string locked(1, '\0');
    struct Case {
        const char* meanwhile;
        // Run from the whileAsked hook, that is, while the dialog is open and before the answer is
        // checked.
        std::function<void()> change;
        bool loaded;
        // Lock state expected after the call, read from the profile as it then stands.
        bool lockedAfter;
        std::string sentState;
    };
    const Case cases[] = {
        {"unlocked", [&] { test::ReplaceProfileFile("Safe", ProfileInstall::ProfileText(SampleRows(), "")); }, true,
         false, ""},
        {"locked anew under another password",
         [&] { test::ReplaceProfileFile("Safe", ProfileInstall::ProfileText(SampleRows(), "other")); }, false, true,
         locked},
        {"renamed and made current under its new name",
         [&] {
             // Renames "Safe" to "Moved" through the profile operation; per the case label, the
             // new name becomes current.
             test::RunProfileOperation({ProfileOperationKind::Rename, "Safe", "Moved", {}});
         },
         false, false, ""},
    };
    m_install.WriteProfile("Other", SampleRows());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        (void)RemoveFile(m_install.FileOf("Moved"));
        m_install.WriteProfile("Safe", SampleRows(), "s3cret");
        m_install.Register({"Safe", "Other"});
        RegWriteString("CurrentProfile", "Safe", kSectionCommon);
        PwdCache().Clear();
        m_install.notices.clear();
        m_install.answers = {std::string("s3cret")};
        m_install.whileAsked = [&](const std::string&) { c.change(); };

        m_profile.PrepareProfile("Safe");
        // Cleared right after the call, so the lambda, which refers to this iteration's case, is
        // not run by anything later.
        m_install.whileAsked = nullptr;
        EXPECT_EQ(m_profile.FLoaded(), c.loaded);
        EXPECT_EQ(m_profile.FLocked(), c.lockedAfter);
        EXPECT_EQ(m_profile.View().stamp, ReadProfileStamp("Safe")) << "the view is of the profile as it was loaded";
        if (c.loaded) {
            EXPECT_EQ(m_profile.Getvalue("FullName", 0), "Anna Maria Gr\xFCn");
        }
        ASSERT_EQ(m_install.notices.size(), 1u);
        EXPECT_EQ(m_install.notices[0], (Notice{"Safe", c.sentState}));
        // "Safe" stays current unless the rename moved its file, in which case "Moved" is current.
        EXPECT_EQ(RegReadString("CurrentProfile", kSectionCommon),
                  FileExists(m_install.FileOf("Safe")) ? "Safe" : "Moved");
    }
}

// Logging out empties the rows and drops FPassword and this profile's cache entry, while keeping
// other entries ("Other=x") and the name. Each ClearProfile reads the lock from the file again, so
// after the file is rewritten unlocked, FLocked turns false.
TEST_F(TProfileTest, ClearProfileLogsOutAndReadsTheLockAgain) {
    m_install.WriteProfile("Safe", SampleRows(), "pw");
    m_install.answers = {"pw"};
    ASSERT_TRUE(m_profile.LoadProfile("Safe"));
    PwdCache().Set("Other", "x");

    EXPECT_TRUE(m_profile.ClearProfile());
    EXPECT_FALSE(m_profile.FLoaded());
    EXPECT_TRUE(m_profile.FLocked());
    EXPECT_EQ(m_profile.FName(), "Safe");
    EXPECT_EQ(m_profile.FPassword(), "");
    EXPECT_EQ(m_profile.Count(), 0u);
    EXPECT_EQ(PwdCache().Lines(), std::vector<std::string>{"Other=x"});

    m_install.WriteProfile("Safe", SampleRows()); // unlocked meanwhile in Profiles
    m_profile.ClearProfile();
    EXPECT_FALSE(m_profile.FLocked());
}

// When the file cannot be read, ClearProfile throws. By then it has already unloaded the profile
// and dropped the password and its cache entry. A later LoadProfile throws as well and leaves no
// rows.
TEST_F(TProfileTest, FileThatCannotBeReadIsAnErrorAndLogoutStillDropsThePassword) {
    m_install.WriteProfile("Safe", SampleRows(), "pw");
    m_install.answers = {"pw"};
    ASSERT_TRUE(m_profile.LoadProfile("Safe"));
    // A regular file whose every read fails.
    std::filesystem::remove(m_install.FileOf("Safe"));
    std::filesystem::create_symlink("/proc/self/mem", m_install.FileOf("Safe"));

    EXPECT_THROW(m_profile.ClearProfile(), std::exception);
    EXPECT_FALSE(m_profile.FLoaded());
    EXPECT_EQ(m_profile.FPassword(), "");
    EXPECT_EQ(PwdCache().Lookup("Safe"), std::nullopt);
    EXPECT_THROW(m_profile.LoadProfile("Safe"), std::exception);
    EXPECT_FALSE(m_profile.FLoaded());
    EXPECT_EQ(m_profile.Count(), 0u);
}

// The file secret.ini lies outside the profiles folder, so a name that escaped the folder would
// have something to find. Each refused name (parent references, separators, a control character,
// empty, a leading dot) must throw invalid_argument from all three entry points, before anything
// changes.
TEST_F(TProfileTest, NamesThatCouldLeaveTheProfilesFolderAreRefused) {
    m_install.Root().WriteFile("inst/secret.ini", "[Personal]\r\nFirstName=Eve\r\n");
    m_install.WriteProfile("Home", SampleRows());
    ASSERT_TRUE(m_profile.LoadProfile("Home"));
    for (const std::string& bad : std::vector<std::string>{"../secret", "", ".hidden", "a/b", "a\\b", "a\x01", ".."}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(m_profile.LoadProfile(bad), std::invalid_argument);
        EXPECT_THROW((void)IsProfileEncrypted(bad), std::invalid_argument);
        EXPECT_THROW(AddProfileToRegistry(bad), std::invalid_argument);
    }
    EXPECT_EQ(m_profile.FName(), "Home") << "a refused name leaves the profile as it was";
    EXPECT_TRUE(m_profile.FLoaded());
}

// LoadLang reads the caption file that LangList.ini names for the registry language. self_lang
// gets one section caption per row, and name_lang one key caption per row. Key captions match in
// any case ("firstname" gives "Vorname"). A blank caption or a missing key falls back to the key
// itself, and a section without a caption keeps its name.
TEST_F(TProfileTest, LoadLangFillsCaptionsWithNameFallbacks) {
    m_install.Root().WriteFile("inst/Lang/LangList.ini", "[Profiles]\r\nGerman=Profile.ger\r\n");
    m_install.Root().WriteFile("inst/Lang/Profile.ger",
                               "[summary]\r\nSection=Zusammenfassung\r\nFullName=Voller Name\r\nAddress=   \r\n"
                               "[Personal]\r\nfirstname=Vorname\r\n");
    RegWriteString("Lang", "German", kSectionCommon);
    RunCoreStartup();
    m_install.WriteProfile("Home", {{"Personal", "FirstName", "Anna"}, {"Personal", "LastName", "Gr\xFCn"}});
    ASSERT_TRUE(m_profile.LoadProfile("Home"));

    m_profile.LoadLang();
    EXPECT_TRUE(m_profile.FLangLoaded());
    EXPECT_EQ(m_profile.self_lang(),
              (std::vector<std::string>{"Zusammenfassung", "Zusammenfassung", "Personal", "Personal"}));
    EXPECT_EQ(m_profile.name_lang(), (std::vector<std::string>{"Voller Name", "Address", "Vorname", "LastName"}));

    RegWriteString("Lang", "Klingon", kSectionCommon); // falls back to "Profile.eng", which is missing
    m_profile.LoadLang();
    EXPECT_EQ(m_profile.name_lang()[0], "Voller Name") << "without a caption file the captions stay";
}

// A line without "=", text before the first section, and broken section lines give no rows. A
// value is split at its first "=" only, so "Email=a=b" gives "a=b".
TEST_F(TProfileTest, BadFilesGiveTheSystemsAnswerOrAClearError) {
    // Garbage lines: lines without "=" and text before the first section are no rows.
    m_install.WriteRaw("Garbage", "junk before\r\n[Personal]\r\nno equals sign\r\nFirstName=Anna\r\n\x01\x02\r\n"
                                  "=empty key\r\n[\r\n[Contact\r\nEmail=a=b\r\n");
    ASSERT_TRUE(m_profile.LoadProfile("Garbage"));
    EXPECT_EQ(m_profile.Getvalue("FirstName", 0), "Anna");
    EXPECT_EQ(m_profile.Getvalue("Email", 0), "a=b");

    // Values that are no hexadecimal text in a locked profile decrypt to garbage, never to a crash.
    m_install.WriteProfile("Safe", {}, "pw");
    std::string text = "[OvraScribe]\r\nEncrypted=1\r\nValue=" + EncryptString("pw", "pw") +
                       "\r\n[Personal]\r\nFirstName=not hex at all\r\nLastName=ABC\r\nAge=\r\n";
    // A value of 1 MB, in both forms.
    const std::string big(1 << 20, 'A');
    m_install.WriteRaw("Safe", text + "Comments=" + big + "\r\n");
    m_install.answers = {"pw"};
    ASSERT_TRUE(m_profile.LoadProfile("Safe"));
    // Six rows: the two summary rows plus FirstName, LastName, Age and Comments. Values that
    // cannot be decoded still make rows.
    EXPECT_EQ(m_profile.Count(), 6u);
    m_install.WriteProfile("Big", {{"Custom", "Comments", big}});
    ASSERT_TRUE(m_profile.LoadProfile("Big"));
    // A 1 MB plain value comes back whole.
    EXPECT_EQ(m_profile.Getvalue("Comments", 0), big);

    // A folder in place of the file is no profile file: it counts as missing.
    std::filesystem::create_directory(m_install.FileOf("Folder"));
    // A directory at the profile's path counts as a missing file, so LoadProfile returns false
    // instead of throwing.
    EXPECT_FALSE(m_profile.LoadProfile("Folder"));
}

// The list is built by SyncProfiles, and then B's file is removed. Loading B gives false, and B
// leaves the registered list.
TEST_F(TProfileTest, FileThatVanishesBetweenListingAndLoadingCountsAsMissing) {
    m_install.WriteProfile("A", SampleRows());
    m_install.WriteProfile("B", SampleRows());
    std::vector<std::string> list;
    EXPECT_TRUE(SyncProfiles());
    GetProfileList(list);
    ASSERT_EQ(list, (std::vector<std::string>{"A", "B"}));
    std::filesystem::remove(m_install.FileOf("B"));
    EXPECT_FALSE(m_profile.LoadProfile(list[1]));
    EXPECT_EQ(m_install.Registered(), std::vector<std::string>{"A"});
}

} // namespace
} // namespace ovra
