/*
 * Tests the file helpers against real files under a temporary root: wildcard listing of a folder,
 * file size, recognising an icon by its header bytes, reading the version record built into an
 * executable, and normalising a path. FindFilesTest rebuilds one folder of files and a subfolder
 * before each test. Its result list starts non-empty, so each FindFiles call has to replace the
 * list rather than append to it.
 */
#include "core/FileRoutines.h"

#include "platform/shell/FileVersion.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace ovra {
namespace {

// Takes the vector by value and returns it sorted, so comparisons do not depend on the order the
// directory listing happens to return.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

class FindFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.WriteFile("Data/Home.ini", "x");
        root.WriteFile("Data/.hidden.ini", "x");
        root.WriteFile("Data/Work.ini", "x");
        root.WriteFile("Data/Work.ini.bak", "x");
        root.WriteFile("Data/Notes.txt", "x");
        root.WriteFile("Data/Sub.ini/inner", "x"); // a folder whose name matches the mask
        // The trailing "/" matters: FindFiles joins the folder and the mask as given (see
        // FolderIsTakenAsGiven).
        dir = root.Path() + "Data/";
    }
    test::TempRoot root;
    std::string dir;
    // Seeded with "stale" so that a call leaving it untouched, or appending to it, shows up as a
    // failure.
    std::vector<std::string> list{"stale"};
};

TEST_F(FindFilesTest, MaskMatchesFilesHiddenOnesIncluded) {
    FindFiles(list, dir, "*.ini", IncludeFolders::No);
    EXPECT_EQ(Sorted(list), (std::vector<std::string>{".hidden.ini", "Home.ini", "Work.ini"}));
}

TEST_F(FindFilesTest, FoldersOnlyWhenAsked) {
    FindFiles(list, dir, "*.ini", IncludeFolders::Yes);
    EXPECT_EQ(Sorted(list), (std::vector<std::string>{".hidden.ini", "Home.ini", "Sub.ini", "Work.ini"}));
    // "*.*" matches all eight entries: Home.ini, .hidden.ini, Work.ini, Work.ini.bak, Notes.txt,
    // the folder Sub.ini, ".", and "..".
    FindFiles(list, dir, "*.*", IncludeFolders::Yes);
    EXPECT_EQ(list.size(), 8u) << "every entry, . and .. included";
    EXPECT_NE(std::find(list.begin(), list.end(), ".."), list.end());
}

TEST_F(FindFilesTest, QuestionMarkAndCaseSensitiveNames) {
    FindFiles(list, dir, "W?rk.ini", IncludeFolders::No);
    EXPECT_EQ(list, (std::vector<std::string>{"Work.ini"}));
    // Matching is case-sensitive, so "work.ini" finds nothing and the list must come back empty,
    // with no "stale" entry left.
    FindFiles(list, dir, "work.ini", IncludeFolders::No);
    EXPECT_TRUE(list.empty());
}

TEST_F(FindFilesTest, FolderIsTakenAsGiven) {
    // Without its trailing "/" the folder's last part joins the mask.
    FindFiles(list, root.Path() + "Dat", "a", IncludeFolders::Yes);
    EXPECT_EQ(list, (std::vector<std::string>{"Data"}));
    // A missing folder gives an empty list rather than an error.
    FindFiles(list, root.Path() + "Missing/", "*", IncludeFolders::Yes);
    EXPECT_TRUE(list.empty());
}

TEST(FileRoutines, GetFileSizeByName) {
    test::TempRoot root;
    // -1 marks every failure: a missing path, a folder, or a file that cannot be opened.
    EXPECT_EQ(GetFileSizeByName(root.Path() + "missing"), -1);
    EXPECT_EQ(GetFileSizeByName(root.WriteFile("empty", "")), 0);
    EXPECT_EQ(GetFileSizeByName(root.WriteFile("five", "12345")), 5);
    EXPECT_EQ(GetFileSizeByName(root.Path()), -1) << "a folder is no file";
    // Skipped when running as root, because root ignores the 0444 mode and the open would succeed.
    if (::geteuid() != 0) {
        const std::string readOnly = root.WriteFile("ro", "12345");
        ::chmod(readOnly.c_str(), 0444);
        EXPECT_EQ(GetFileSizeByName(readOnly), -1) << "opened for writing too";
    }
}

TEST(FileRoutines, IsIconFileTable) {
    test::TempRoot root;
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string bytes;
        bool expected;
    } const cases[] = {
        {"icon", "\0\0\1\0\1\0"s + std::string(40, 'x'), true},
        {"two", "\0\0\1\0\2\0"s, true},
        {"short", "\0\0\1\0\1"s, false},
        {"cursor", "\0\0\2\0\1\0"s, false},
        {"empty-set", "\0\0\1\0\0\0"s, false},
        {"reserved", "\1\0\1\0\1\0"s, false},
        {"png", "\x89PNG\r\n\x1a\n"s, false},
    };
    // Each case writes its bytes to a file named after the case; the "short" case has only five
    // bytes and must be rejected.
    for (const Case& c : cases)
        EXPECT_EQ(IsIconFile(root.WriteFile(c.name, c.bytes)), c.expected) << c.name;
    EXPECT_FALSE(IsIconFile(root.Path() + "missing"));
}

TEST(FileRoutines, GetFileVersion) {
    test::TempRoot root;
    // "1.0" is what comes back both for a missing file and for a file with no version record.
    EXPECT_EQ(GetFileVersion(root.Path() + "missing"), "1.0");
    EXPECT_EQ(GetFileVersion(root.WriteFile("plain", std::string(100, 'v'))), "1.0");
    // This test program carries the record of the build, like every program and library of ours.
    EXPECT_EQ(GetFileVersion(""), OwnFileVersion());
    const std::string own = OwnFileVersion();
    EXPECT_EQ(std::count(own.begin(), own.end(), '.'), 3) << own;
    const std::string copy = root.Path() + "copy";
    // A byte copy of the running executable reports the same version, so the version comes from
    // the file's contents and not from its path.
    std::filesystem::copy_file("/proc/self/exe", copy);
    EXPECT_EQ(GetFileVersion(copy), OwnFileVersion());
}

TEST(FileRoutines, GetShortPath) {
    test::TempRoot root;
    root.WriteFile("Dir/x", "");
    // ".." parts are resolved, folders come back ending in "/", and a missing path gives "".
    EXPECT_EQ(GetShortPath(root.Path() + "Dir/../Dir"), GetShortPath(root.Path() + "Dir"));
    EXPECT_TRUE(GetShortPath(root.Path() + "Dir").ends_with("/Dir/"));
    EXPECT_EQ(GetShortPath(root.Path() + "Missing"), "");
}

} // namespace
} // namespace ovra
