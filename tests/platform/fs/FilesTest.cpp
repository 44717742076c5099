#include "platform/fs/FileLock.h"
#include "platform/fs/Files.h"
#include "platform/fs/MachineRoot.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ovra {
namespace {

TEST(Files, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    test::TempRoot root;
    const std::string path = root.Path() + "a.ini";
    WriteFileAtomic(path, "old");
    ::chmod(path.c_str(), 0600);
    WriteFileAtomic(path, std::string("new\0bytes", 9));
    EXPECT_EQ(ReadFileBytes(path), std::string("new\0bytes", 9));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "permissions of the replaced file are kept";
    EXPECT_EQ(ListDirectory(root.Path()), std::vector<std::string>{"a.ini"});

    const mode_t previous = ::umask(027);
    WriteFileAtomic(root.Path() + "new.ini", "x");
    ::umask(previous);
    ASSERT_EQ(::stat((root.Path() + "new.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "a new file: 0666 less the umask";
}

TEST(Files, FailuresNameTheFile) {
    test::TempRoot root;
    try {
        (void)ReadFileBytes(root.Path() + "missing.ini");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing.ini"), std::string::npos);
    }
    EXPECT_THROW(WriteFileAtomic(root.Path() + "no/such/folder/x", "x"), std::runtime_error);
}

TEST(Files, PathPieces) {
    EXPECT_EQ(ExtractFilePath("a/b/c.ini"), "a/b/");
    EXPECT_EQ(ExtractFilePath("c.ini"), "");
    EXPECT_EQ(ExtractFileName("a/b/c.ini"), "c.ini");
    EXPECT_EQ(ExtractFileName("a/b/"), "");
}

TEST(Files, FoldersAndListing) {
    test::TempRoot root;
    ForceDirectories(root.Path() + "x/y/z");
    EXPECT_TRUE(DirectoryExists(root.Path() + "x/y/z"));
    EXPECT_FALSE(FileExists(root.Path() + "x/y"));
    root.WriteFile("x/b.txt", "b");
    root.WriteFile("x/a.txt", "a");
    EXPECT_EQ(ListDirectory(root.Path() + "x"), (std::vector<std::string>{"a.txt", "b.txt", "y"}));
    EXPECT_TRUE(ListDirectory(root.Path() + "none").empty());
    EXPECT_TRUE(RenameFile(root.Path() + "x/a.txt", root.Path() + "x/c.txt"));
    EXPECT_TRUE(RemoveFile(root.Path() + "x/c.txt"));
    EXPECT_FALSE(RemoveFile(root.Path() + "x/c.txt"));
}

TEST(Files, MachineRootFollowsEnvironment) {
    test::TempRoot root;
    EXPECT_EQ(MachineRoot(), root.Path());
}

TEST(FileLock, SerialisesProcesses) {
    test::TempRoot root;
    const std::string path = root.Path() + "counter";
    WriteFileAtomic(path, "0");
    // Several processes increment one counter file under the lock; without it updates would be lost.
    constexpr int kProcesses = 4, kRounds = 50;
    for (int p = 0; p < kProcesses; ++p) {
        if (::fork() == 0) {
            for (int i = 0; i < kRounds; ++i) {
                FileLock lock(path);
                const int n = std::stoi(ReadFileBytes(path));
                WriteFileAtomic(path, std::to_string(n + 1));
            }
            ::_exit(0);
        }
    }
    for (int p = 0; p < kProcesses; ++p) {
        int status = 0;
        ::wait(&status);
        EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(ReadFileBytes(path), std::to_string(kProcesses * kRounds));
}

} // namespace
} // namespace ovra
