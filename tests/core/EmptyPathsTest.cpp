// An unregistered machine root (no installation paths): every file the system looks for is missing, even
// when the working folder holds files of the same names.

#include "core/Localize.h"
#include "core/ProfileName.h"
#include "core/ProfileStore.h"
#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "core/TProfile.h"
#include "platform/fs/Files.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace ovra {
namespace {

class EmptyPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The working folder holds a stray profile and a language list, as a source checkout might.
        root.WriteFile("work/build.ini", "[OvraScribe]\r\n[Personal]\r\nFirstName=Stray\r\n");
        root.WriteFile("work/Lang/LangList.ini", "[Lang]\r\nEnglish=_English.ini\r\n");
        root.WriteFile("work/Lang/_English.ini", "[TToolBandForm]\r\n");
        ASSERT_EQ(::getcwd(previous, sizeof previous), previous);
        ASSERT_EQ(::chdir((root.Path() + "work").c_str()), 0);
        RunCoreStartup();
    }
    void TearDown() override { ASSERT_EQ(::chdir(previous), 0); }

    test::TempRoot root;
    char previous[4096] = {};
};

TEST_F(EmptyPathsTest, NoFileOfTheWorkingFolderIsFound) {
    EXPECT_EQ(DllPath(), "");
    EXPECT_EQ(LangDir(), "");
    EXPECT_FALSE(LangAvailable());
    EXPECT_EQ(GetLangFile(), "");
    EXPECT_EQ(InstalledFile(ProfilesPath(), "build.ini"), "");
    EXPECT_EQ(ProfileFilePath("build"), "");
    EXPECT_EQ(RegReadString("BackupPath", kSectionCommon), "");

    std::vector<std::string> profiles;
    GetProfileList(profiles);
    EXPECT_EQ(profiles, std::vector<std::string>{});
    TProfile profile;
    EXPECT_FALSE(profile.LoadProfile("build"));
    EXPECT_NE(RegReadString("CurrentProfile", kSectionCommon), "build");
}

TEST_F(EmptyPathsTest, WritingWithoutAProfilesFolderCreatesNothing) {
    EXPECT_THROW(WriteFileAtomic(InstalledFile(ProfilesPath(), "new.ini"), "x"), std::runtime_error);
    EXPECT_EQ(ListDirectory(root.Path() + "work"), (std::vector<std::string>{"Lang", "build.ini"}));
}

} // namespace
} // namespace ovra
