// Re-encrypting the quick-form files as a whole: every value under the new key and back byte for byte, a value
// too long to encipher, missing files, a failing write with its rollback, and the lock held against writers.

#include "engine/QuickFormsRekey.h"
#include "core/RC6.h"
#include "engine/QuickFormsStore.h"
#include "platform/fs/Files.h"
#include "tests/engine/FillFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace ovra {
namespace {

class QuickFormsRekeyTest : public ::testing::Test {
protected:
    QuickFormsRekeyTest() : machine(test::ProfileRows{{"City", "Bath"}}) {
        IniFile sites(machine.SitesFile());
        sites.WriteString("example.org", "ov_title", "Example [site]");
        sites.WriteString("example.org", "ov_icon", "");
        sites.WriteString("example.org", "f1", "https://example.org/|/go");
        IniFile forms(machine.FormsFile());
        forms.WriteString("https://example.org/|/go", "note.value", "two\r\nlines = %0D");
        forms.WriteString("https://example.org/|/go", "user.name", "FirstName");
    }
    test::ProfileMachine machine;
};

TEST_F(QuickFormsRekeyTest, LockedThenUnlockedEveryByteComesBack) {
    const std::string sites = ReadFileBytes(machine.SitesFile());
    const std::string forms = ReadFileBytes(machine.FormsFile());
    RekeyQuickFormsFiles(test::ProfileMachine::kProfile, "", "pw");
    const MemIniFile locked(machine.FormsFile());
    EXPECT_EQ(DecryptString(locked.ReadString("https://example.org/|/go", "note.value", ""), "pw"),
              "two\r\nlines = %0D");
    EXPECT_EQ(MemIniFile(machine.SitesFile()).ReadString("example.org", "ov_icon", "").size(), 32u);
    EXPECT_EQ(MemIniFile(machine.SitesFile()).ReadSections(), (std::vector<std::string>{"example.org"}));
    RekeyQuickFormsFiles(test::ProfileMachine::kProfile, "pw", "other");
    RekeyQuickFormsFiles(test::ProfileMachine::kProfile, "other", "");
    EXPECT_EQ(ReadFileBytes(machine.SitesFile()), sites);
    EXPECT_EQ(ReadFileBytes(machine.FormsFile()), forms);
}

TEST_F(QuickFormsRekeyTest, AFailureAnywhereLeavesBothFilesAsTheyWere) {
    const std::string sites = ReadFileBytes(machine.SitesFile());
    const std::string forms = ReadFileBytes(machine.FormsFile());
    IniFile(machine.FormsFile()).WriteString("s", "long", std::string(kMaxEncryptedTextLength + 1, 'x'));
    const std::string formsWithLong = ReadFileBytes(machine.FormsFile());
    EXPECT_THROW(RekeyQuickFormsFiles(test::ProfileMachine::kProfile, "", "pw"), std::runtime_error);
    EXPECT_EQ(ReadFileBytes(machine.SitesFile()), sites);
    EXPECT_EQ(ReadFileBytes(machine.FormsFile()), formsWithLong);

    WriteFileAtomic(machine.FormsFile(), forms);
    const FileWriter failOnForms = [&](const std::string& path, std::string_view bytes) {
        if (path == machine.FormsFile() && bytes != forms)
            throw std::runtime_error("disk full");
        WriteFileAtomic(path, bytes);
    };
    EXPECT_THROW(RekeyQuickFormsFiles(test::ProfileMachine::kProfile, "", "pw", {}, failOnForms), std::runtime_error);
    EXPECT_EQ(ReadFileBytes(machine.SitesFile()), sites);
    EXPECT_THROW(RekeyQuickFormsFiles(test::ProfileMachine::kProfile, "", "pw",
                                      [] { throw std::runtime_error("profile file"); }),
                 std::runtime_error);
    EXPECT_EQ(ReadFileBytes(machine.SitesFile()), sites);
    EXPECT_EQ(ReadFileBytes(machine.FormsFile()), forms);
}

TEST_F(QuickFormsRekeyTest, MissingFilesAreLeftMissing) {
    ASSERT_TRUE(RemoveFile(machine.SitesFile()));
    bool ran = false;
    RekeyQuickFormsFiles(test::ProfileMachine::kProfile, "", "pw", [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(FileExists(machine.SitesFile()));
    EXPECT_EQ(MemIniFile(machine.FormsFile()).ReadString("https://example.org/|/go", "user.name", "").size(), 32u);
}

TEST_F(QuickFormsRekeyTest, AWriterWaitsUntilTheWholeChangeIsDone) {
    std::atomic<bool> written{false};
    std::thread writer;
    RekeyQuickFormsFiles(test::ProfileMachine::kProfile, "", "pw", [&] {
        writer = std::thread([&] {
            IniFile(machine.FormsFile()).WriteString("s", "late.value", "recorded");
            written = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(written) << "a record slipped in between the files of one change";
    });
    writer.join();
    EXPECT_TRUE(written);
}

} // namespace
} // namespace ovra
