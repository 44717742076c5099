// Recording into the quick-form files: what a record writes and in which order, the rules of the counts and
// the switched-off site, the icon asked for once in a while, and two processes recording into one pair of
// files at the same time without losing an entry.

#include "engine/FormRecording.h"

#include "core/ProfileOperation.h"
#include "core/ProfileStamp.h"
#include "core/PwdCache.h"
#include "core/RC6.h"
#include "core/ValueEncryption.h"
#include "core/WindowContext.h"
#include "engine/QuickFormsStore.h"
#include "engine/QuickFormsTransaction.h"
#include "platform/fs/Files.h"
#include "platform/ini/IniFile.h"
#include "tests/core/ProfileOperationSupport.h"
#include "tests/core/ProfileTestSupport.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/StressSize.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ovra {
namespace {

// The four strings are used as the site's section name, the form's section key (listed under the
// site as f1), the form's ov_title and its ov_url, as the first test's expected files show.
const RecordedForm kForm{"shop.example", "https://shop.example/join|/go", "Join", "https://shop.example/join?x=1"};

// The constructor forgets any parsed quick forms so no test starts from state left by an earlier
// one. The destructor sets the icon retry interval back to ten minutes, because one test sets it
// to zero and later tests expect icons not to be asked for again at once.
class FormRecordingTest : public ::testing::Test {
protected:
    FormRecordingTest() { ForgetParsedQuickForms(); }
    ~FormRecordingTest() override { SetIconRetryInterval(std::chrono::minutes(10)); }

    // Both files are read as raw bytes so that tests can compare the exact layout, line breaks
    // included.
    [[nodiscard]] std::string Sites() const { return ReadFileBytes(SitesFileName("Home")); }
    [[nodiscard]] std::string Forms() const { return ReadFileBytes(FormsFileName("Home")); }
    // The returned fetch counts each call in iconCalls and yields the given name. An empty name
    // stands for an icon that could not be had.
    SiteIconFetch Icon(std::string name) {
        return [this, name] {
            ++iconCalls;
            return name;
        };
    }

    test::ProfileInstall install;
    // Counts icon fetches over the whole test, across all the records that share this fixture.
    int iconCalls = 0;
};

// Traced through the expectations: the first record creates the site section with ov_count=0,
// ov_disabled=0 and f1 naming the form, then the form section with its title, url and count. Each
// field becomes name.type and name.value, and an empty value is written as the text "empty".
TEST_F(FormRecordingTest, AFirstRecordWritesTheSiteTheFormAndTheFieldInOrder) {
    RecordFieldValue(CurrentProfileView("Home"), kForm, {"given", "text", "Anna"}, Icon("shop.example.ico"));
    RecordFieldValue(CurrentProfileView("Home"), kForm, {"mail", "text", ""}, Icon("unused"));
    EXPECT_EQ(Sites(), "[shop.example]\r\nov_title=shop.example\r\nov_icon=shop.example.ico\r\nov_count=0\r\n"
                       "ov_disabled=0\r\nf1=https://shop.example/join|/go\r\n");
    EXPECT_EQ(Forms(), "[https://shop.example/join|/go]\r\nov_title=Join\r\nov_url=https://shop.example/join?x=1\r\n"
                       "ov_count=0\r\ngiven.type=text\r\ngiven.value=Anna\r\nmail.type=text\r\nmail.value=empty\r\n");
    // The second record passes an icon fetch too, but the site already holds an icon, so the count
    // stays at 1.
    EXPECT_EQ(iconCalls, 1); // the site has its icon now
    // They hold what the user typed: the owner's alone.
    for (const std::string& file : {SitesFileName("Home"), FormsFileName("Home")}) {
        // Both quick-form files must come out with mode 0600, whichever of them was created first.
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
    }
}

// A drop with a name ("FirstName") stores given.name, removes the old given.value and clears the
// switched-off flag. A later drop with text and no name stores given.value and removes given.name,
// so the field holds one or the other.
TEST_F(FormRecordingTest, DropsLinkOrStoreTextAndSwitchedOffEntriesComeBack) {
    MemIniFile::Modify(FormsFileName("Home"), [](MemIniFile& forms) {
        forms.WriteString(kForm.formKey, "given.value", "old");
        forms.WriteString(kForm.formKey, "given.Del", "true");
    });
    RecordDrop(CurrentProfileView("Home"), kForm, "given", "text", "", "FirstName", {});
    MemIniFile forms(FormsFileName("Home"));
    EXPECT_EQ(forms.ReadString(kForm.formKey, "given.name", "-"), "FirstName");
    EXPECT_FALSE(forms.ValueExists(kForm.formKey, "given.value"));
    EXPECT_FALSE(forms.ValueExists(kForm.formKey, "given.del"));

    RecordDrop(CurrentProfileView("Home"), kForm, "given", "text", "dropped", "", {});
    forms = MemIniFile(FormsFileName("Home"));
    EXPECT_EQ(forms.ReadString(kForm.formKey, "given.value", "-"), "dropped");
    EXPECT_FALSE(forms.ValueExists(kForm.formKey, "given.name"));
}

// After two submits the form counts 2, and the site's ov_count follows it to 2. A submit without a
// field still counts, and one with a field also stores that field's value.
TEST_F(FormRecordingTest, SubmitsCountTheFormAndRaiseTheSiteAndCountsStopAtTheTop) {
    RecordSubmit(CurrentProfileView("Home"), kForm, std::nullopt, {});
    RecordSubmit(CurrentProfileView("Home"), kForm, RecordedField{"given", "text", "Anna"}, {});
    MemIniFile sites(SitesFileName("Home"));
    MemIniFile forms(FormsFileName("Home"));
    EXPECT_EQ(forms.ReadString(kForm.formKey, "ov_count", ""), "2");
    EXPECT_EQ(sites.ReadString(kForm.site, "ov_count", ""), "2");
    EXPECT_EQ(forms.ReadString(kForm.formKey, "given.value", ""), "Anna");

    // A second form counted lower leaves the site's rating; a count at the top stays there.
    const RecordedForm other{kForm.site, "https://shop.example/b|/go", "", "https://shop.example/b"};
    // The second form is given a count of INT_MAX. Its next submit must leave it at INT_MAX
    // instead of wrapping, and the site rises to INT_MAX and lists the form as f2. kForm's third
    // submit gives 3, which is lower, so the site keeps INT_MAX.
    MemIniFile::Modify(FormsFileName("Home"),
                       [&](MemIniFile& file) { file.WriteString(other.formKey, "ov_count", std::to_string(INT_MAX)); });
    RecordSubmit(CurrentProfileView("Home"), other, std::nullopt, {});
    RecordSubmit(CurrentProfileView("Home"), kForm, std::nullopt, {});
    sites = MemIniFile(SitesFileName("Home"));
    forms = MemIniFile(FormsFileName("Home"));
    EXPECT_EQ(forms.ReadString(other.formKey, "ov_count", ""), std::to_string(INT_MAX));
    EXPECT_EQ(forms.ReadString(kForm.formKey, "ov_count", ""), "3");
    EXPECT_EQ(sites.ReadString(kForm.site, "ov_count", ""), std::to_string(INT_MAX));
    EXPECT_EQ(sites.ReadString(kForm.site, "f2", ""), other.formKey);
}

// The site starts switched off with an empty icon and a count of 4. The submit reports disabled,
// and its only effect is to fill in ov_icon. The count stays 4 and no forms file is created.
TEST_F(FormRecordingTest, ASwitchedOffSiteGetsNothingButItsMissingIcon) {
    WriteFileAtomic(SitesFileName("Home"), "[shop.example]\r\nov_title=Shop\r\nov_icon=\r\nov_count=4\r\n"
                                           "ov_disabled=1\r\n");
    EXPECT_TRUE(
        RecordSubmit(CurrentProfileView("Home"), kForm, RecordedField{"given", "text", "Anna"}, Icon("shop.ico"))
            .disabled);
    EXPECT_EQ(Sites(), "[shop.example]\r\nov_title=Shop\r\nov_icon=shop.ico\r\nov_count=4\r\nov_disabled=1\r\n");
    EXPECT_FALSE(FileExists(FormsFileName("Home")));
}

// An empty icon name counts as a failed fetch. The second record falls inside the retry interval,
// so the fetch is not called again. With the interval set to zero, the third record asks again and
// stores the icon it gets.
TEST_F(FormRecordingTest, AnIconThatCannotBeHadIsNotAskedForAtEveryRecord) {
    RecordFieldValue(CurrentProfileView("Home"), kForm, {"a", "text", "1"}, Icon(""));
    RecordFieldValue(CurrentProfileView("Home"), kForm, {"a", "text", "2"}, Icon(""));
    EXPECT_EQ(iconCalls, 1);
    SetIconRetryInterval(std::chrono::seconds(0));
    RecordFieldValue(CurrentProfileView("Home"), kForm, {"a", "text", "3"}, Icon("shop.ico"));
    EXPECT_EQ(iconCalls, 2);
    EXPECT_EQ(MemIniFile(SitesFileName("Home")).ReadString(kForm.site, "ov_icon", ""), "shop.ico");
}

// The password is put in the cache before loading, so no prompt is needed. Every value in the
// forms file is enciphered: the plain name is absent, and even the counts leave no "=0" line
// behind.
TEST_F(FormRecordingTest, ALockedProfileStoresEveryValueEnciphered) {
    install.WriteProfile("Lock", {{"Personal", "FirstName", "Anna"}}, "pw");
    PwdCache().Set("Lock", "pw");
    ASSERT_TRUE(install.Profile().LoadProfile("Lock"));
    const WindowContextScope window(install.Window());
    RecordFieldValue(CurrentProfileView("Lock"), kForm, {"given", "text", "Anna"}, {});
    const std::string forms = ReadFileBytes(FormsFileName("Lock"));
    EXPECT_EQ(forms.find("Anna"), std::string::npos);
    EXPECT_EQ(forms.find("=0\r\n"), std::string::npos); // even the count
    EXPECT_EQ(DecryptValue(MemIniFile(FormsFileName("Lock")).ReadString(kForm.formKey, "given.value", ""), ""), "Anna");
}

// Each case changes profile "Win" after the window has loaded it. The record then has to follow
// the change, drop the record with a reason, or ask for a password. TakeDroppedWindowChanges is
// expected to report 1 exactly when the record is dropped.
TEST_F(FormRecordingTest, AWindowWhoseProfileChangedUnderItWritesOnlyWhatTheProfileIsNow) {
    // What Profiles did since the window loaded the profile (its notification still on its way), the password
    // the user gives when the window loads the profile again, and what Profiles does while the user is asked.
    const std::vector<test::ProfileRow> rows = {{"Personal", "FirstName", "Anna"}};
    // Rewrites the named profile's file under the given password. An empty password, as in the
    // "unlocked" case, leaves it open, and the entry is then stored under an empty key.
    const auto lock = [&](const std::string& password, const char* name = "Win") {
        test::ReplaceProfileFile(name, test::ProfileInstall::ProfileText(rows, password));
    };
    const auto rename = [](const char* from, const char* to) {
        test::RunProfileOperation({ProfileOperationKind::Rename, from, to, {}});
    };
    const auto remove = [](const char* name) {
        test::RunProfileOperation({ProfileOperationKind::Delete, name, "", {}});
    };
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::optional<std::string> password;
        std::function<void()> whileAsked;
        std::string writtenInto; // empty: dropped
        std::string key;         // the password the entry is stored under
        std::string why;         // what the reason for a drop says
    };
    const Case cases[] = {
        {"locked", [&] { lock("pw"); }, "pw", {}, "Win", "pw", ""},
        {"locked, password refused", [&] { lock("pw"); }, std::nullopt, {}, "", "", "password was not given"},
        {"locked, and unlocked while the password is asked", [&] { lock("pw"); }, "pw", [&] { lock(""); }, "Win", "",
         ""},
        {"locked, and locked anew while the password is asked", [&] { lock("pw"); }, "pw", [&] { lock("pw"); }, "Win",
         "pw", ""},
        {"deleted", [&] { remove("Win"); }, std::nullopt, {}, "", "", "'Win' was deleted"},
        {"renamed", [&] { rename("Win", "Moved"); }, std::nullopt, {}, "Moved", "", ""},
        {"renamed twice",
         [&] {
             rename("Win", "Moved");
             rename("Moved", "Last");
         },
         std::nullopt,
         {},
         "Last",
         "",
         ""},
        {"renamed, and a new profile made under the old name",
         [&] {
             rename("Win", "Moved");
             install.WriteProfile("Win", rows);
         },
         std::nullopt,
         {},
         "Moved",
         "",
         ""},
        {"renamed and locked",
         [&] {
             rename("Win", "Moved");
             lock("pw", "Moved");
         },
         "pw",
         {},
         "Moved",
         "pw",
         ""},
        {"renamed, then deleted",
         [&] {
             rename("Win", "Moved");
             remove("Moved");
         },
         std::nullopt,
         {},
         "",
         "",
         "'Win' was deleted"},
    };
    // One window serves every case, so each case reloads "Win" into it before making its change.
    const WindowContextScope window(install.Window());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case starts from scratch: parsed forms and cached passwords are forgotten, and the
        // profile and quick-form files under all three names are removed. Otherwise a file left by
        // an earlier case would pass the checks on where the record was written.
        ForgetParsedQuickForms();
        PwdCache().Clear();
        for (const char* name : {"Win", "Moved", "Last"})
            for (const std::string& file : {install.FileOf(name), SitesFileName(name), FormsFileName(name)})
                (void)RemoveFile(file);
        install.WriteProfile("Win", rows);
        install.Register({"Win"});
        ASSERT_TRUE(install.Profile().LoadProfile("Win"));
        // The view is taken before the change, so it still describes "Win" as it was first loaded.
        const ProfileView view = install.Profile().View();
        c.apply();
        // The answer given at the password prompt; std::nullopt stands for a refused prompt.
        install.answers = {c.password};
        // Runs the case's second change during the prompt, so the profile moves again between
        // asking for the password and writing.
        install.whileAsked = [&](const std::string&) {
            if (c.whileAsked)
                c.whileAsked();
        };

        const RecordResult result = RecordFieldValue(view, kForm, {"given", "text", "Anna"}, {});
        install.whileAsked = nullptr;
        EXPECT_EQ(TakeDroppedWindowChanges(), c.writtenInto.empty() ? 1 : 0);
        for (const char* name : {"Win", "Moved", "Last"}) {
            // Only the profile the record went into may have a forms file. For example, "renamed,
            // and a new profile made under the old name" must leave the new "Win" without one.
            EXPECT_TRUE(name == c.writtenInto || !FileExists(FormsFileName(name))) << "written under " << name;
        }
        if (c.writtenInto.empty()) {
            EXPECT_NE(result.dropped.find(c.why), std::string::npos) << result.dropped;
            continue;
        }
        EXPECT_EQ(result.dropped, "");
        // The window ends up holding the profile it wrote into; in "renamed twice" that is "Last".
        EXPECT_EQ(install.Profile().FName(), c.writtenInto) << "the window holds the profile it wrote into";
        const std::string forms = ReadFileBytes(FormsFileName(c.writtenInto));
        // The plain value may appear in the file only when the key is empty, that is, when the
        // profile ended up unlocked.
        EXPECT_EQ(forms.find("Anna") == std::string::npos, !c.key.empty()) << forms;
        EXPECT_EQ(
            DecryptString(MemIniFile(FormsFileName(c.writtenInto)).ReadString(kForm.formKey, "given.value", ""), c.key),
            "Anna");
    }
}

// The first record leaves the forms file parsed in this process. The other writer's change keeps
// the same size ("Join" and "Sign" are both four characters). The second record must still keep
// "Sign" and add field b.
TEST_F(FormRecordingTest, ChangesOfOtherWritersAreSeenAndKept) {
    RecordFieldValue(CurrentProfileView("Home"), kForm, {"a", "text", "1"}, {});
    // Another writer rewrites the file (the bar renames the form), of the same size and in the same second.
    MemIniFile::Modify(FormsFileName("Home"),
                       [](MemIniFile& forms) { forms.WriteString(kForm.formKey, "ov_title", "Sign"); });
    RecordFieldValue(CurrentProfileView("Home"), kForm, {"b", "text", "2"}, {});
    const MemIniFile forms(FormsFileName("Home"));
    EXPECT_EQ(forms.ReadString(kForm.formKey, "ov_title", ""), "Sign");
    EXPECT_EQ(forms.ReadString(kForm.formKey, "b.value", ""), "2");
}

// Parent and child each record 60 fields into a site and form of their own, and 60 into the shared
// kForm, interleaving their writes to one pair of files.
TEST_F(FormRecordingTest, TwoProcessesRecordingAtOnceLoseNothing) {
    constexpr int kFields = 60;
    const auto record = [](const std::string& who) {
        for (int i = 0; i < kFields; ++i) {
            const RecordedForm form{who + ".example", "https://" + who + ".example/p|/go", "", ""};
            RecordFieldValue(CurrentProfileView("Home"), form, {"f" + std::to_string(i), "text", who}, {});
            RecordFieldValue(CurrentProfileView("Home"), kForm, {who + std::to_string(i), "text", who}, {});
        }
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which skips atexit handlers and static destructors, so the
    // test framework does not run or report in the forked copy. An exception ends it with status
    // 1, which the parent's check turns into a failure.
    if (child == 0) {
        try {
            record("child");
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    record("parent");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const MemIniFile sites(SitesFileName("Home"));
    const MemIniFile forms(FormsFileName("Home"));
    for (const std::string who : {"child", "parent"}) {
        EXPECT_TRUE(sites.SectionExists(who + ".example")) << who;
        for (int i = 0; i < kFields; ++i) {
            EXPECT_EQ(forms.ReadString("https://" + who + ".example/p|/go", "f" + std::to_string(i) + ".value", ""),
                      who);
            EXPECT_EQ(forms.ReadString(kForm.formKey, who + std::to_string(i) + ".value", ""), who);
        }
    }
    // The shared site keeps exactly five keys: ov_title, ov_icon, ov_count, ov_disabled and f1. A
    // second f entry or a repeated key would make the count higher.
    EXPECT_EQ(sites.ReadSection(kForm.site).size(), 5u); // one site, one form: nothing doubled
}

// Writers in eight processes record while another process runs the start-up clean-up over and over, as every
// start of a program and every window reload does: each record is written, and every entry is there.
TEST_F(FormRecordingTest, WritersInManyProcessesLoseNothingWhileTheStartUpCleanUpRuns) {
    // StressSize picks how many entries each of the eight writers records. Keys such as "w3e17"
    // differ between writers, so each entry can be checked on its own.
    constexpr int kWriters = 8;
    const int entries = test::StressSize(50, 300);
    // A child process keeps calling RecoverProfileOperations for as long as the writers run. It
    // must still be running afterwards, which shows that no clean-up round failed.
    test::LoopInChild cleaner([&] { RecoverProfileOperations(); });
    ASSERT_TRUE(cleaner.Running());
    const std::vector<int> dropped = test::RunInChildren(kWriters, [&](int w) {
        int count = 0;
        for (int i = 0; i < entries; ++i) {
            const std::string key = "w" + std::to_string(w) + "e" + std::to_string(i);
            // Counts records that came back with a drop reason, which must be zero for every
            // writer.
            count += !RecordFieldValue(CurrentProfileView("Home"), kForm, {key, "text", key}, {}).dropped.empty();
        }
        return count;
    });
    ASSERT_TRUE(cleaner.Running()) << "the clean-up failed";
    for (const int count : dropped) {
        EXPECT_EQ(count, 0) << "a writer failed (-1) or dropped records";
    }
    const MemIniFile forms(FormsFileName("Home"));
    int lost = 0;
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < entries; ++i) {
            const std::string key = "w" + std::to_string(w) + "e" + std::to_string(i);
            // Each key must hold its own name as its value. A missing or overwritten entry adds
            // one to lost.
            lost += forms.ReadString(kForm.formKey, key + ".value", "") != key;
        }
    }
    EXPECT_EQ(lost, 0) << "of " << kWriters * entries << " entries";
}

} // namespace
} // namespace ovra
