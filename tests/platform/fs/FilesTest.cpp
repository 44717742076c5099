#include "platform/fs/Files.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/MachineRoot.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/StressSize.h"
#include "tests/fixtures/TempRoot.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ovra {
namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

TEST(Files, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    test::TempRoot root;
    const std::string path = root.Path() + "a.ini";
    WriteFileAtomic(path, "old");
    WriteFileAtomic(path, std::string("new\0bytes", 9));
    EXPECT_EQ(ReadFileBytes(path), std::string("new\0bytes", 9));
    EXPECT_EQ(ListDirectory(root.Path()), std::vector<std::string>{"a.ini"});
    EXPECT_THROW(WriteFileAtomic("", "x"), std::runtime_error);
    EXPECT_THROW(WriteFileAtomic(root.Path(), "x"), std::runtime_error);
    EXPECT_EQ(ListDirectory(root.Path()), std::vector<std::string>{"a.ini"});
}

// Files, folders and lock files are owner-only whatever the umask, and so is a file that others could read
// before it was replaced.
TEST(Files, NewFilesAndFoldersAreOwnerOnly) {
    test::TempRoot root;
    const mode_t previous = ::umask(0);
    ForceDirectories(root.Path() + "Data/Sub/");
    WriteFileAtomic(root.Path() + "Data/Sub/new.ini", "x");
    {
        const FileLock lock(root.Path() + "Data/Sub/new.ini");
        EXPECT_EQ(ModeOf(root.Path() + "Data/Sub/new.ini.lock"), 0600u);
    }
    ::umask(previous);
    EXPECT_EQ(ModeOf(root.Path() + "Data"), 0700u);
    EXPECT_EQ(ModeOf(root.Path() + "Data/Sub"), 0700u);
    EXPECT_EQ(ModeOf(root.Path() + "Data/Sub/new.ini"), 0600u);

    const std::string shared = root.Path() + "shared.ini";
    WriteFileAtomic(shared, "a");
    ASSERT_EQ(::chmod(shared.c_str(), 0640), 0);
    WriteFileAtomic(shared, "b");
    EXPECT_EQ(ModeOf(shared), 0600u);
}

// Writers killed at random points of an atomic replace: the file is always one whole version, every
// temporary they leave is as private as the file whatever the umask, and the next write removes them all.
TEST(Files, TemporariesOfKilledWritersGoAtTheNextWrite) {
    test::TempRoot root;
    const mode_t previous = ::umask(0);
    const std::string path = root.Path() + "Demo.ini";
    const std::string a(1 << 20, 'a');
    const std::string b(1 << 20, 'b');
    WriteFileAtomic(path, a);
    int left = 0;
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(started[0]);
            WriteFileAtomic(path, round % 2 ? a : b);
            (void)!::write(started[1], "w", 1);
            for (;;)
                WriteFileAtomic(path, round % 2 ? a : b);
        }
        // On a busy machine a new process may not run before a short sleep ends: the kill waits until the
        // writer is in its loop, so that it lands in a write most times.
        char byte;
        ASSERT_EQ(::read(started[0], &byte, 1), 1) << "the writer of round " << round << " never wrote";
        ::usleep(200 + 700 * (round % 7));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string now = ReadFileBytes(path);
        ASSERT_TRUE(now == a || now == b) << "torn file after round " << round;
        for (const std::string& name : ListDirectory(root.Path())) {
            if (name == "Demo.ini")
                continue;
            ++left;
            EXPECT_EQ(ModeOf(root.Path() + name), 0600u) << name;
        }
    }
    EXPECT_GT(left, 0) << "no writer was killed in mid-write: the loop shows nothing";
    WriteFileAtomic(path, "final");
    EXPECT_EQ(ListDirectory(root.Path()), std::vector<std::string>{"Demo.ini"});
    ::close(started[0]);
    ::close(started[1]);
    ::umask(previous);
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
    EXPECT_FALSE(FileExists(path + ".lock")) << "the last holder removes the lock file";
}

// One more in the decimal count the file holds, read and written in place: quick, and lost to a second holder.
// Runs in a child process: a failure ends it with status 101.
void CountInPlace(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    char text[16] = {};
    if (fd < 0 || ::pread(fd, text, sizeof text - 1, 0) <= 0)
        ::_exit(101);
    const std::string next = std::to_string(std::atoi(text) + 1);
    if (::pwrite(fd, next.data(), next.size(), 0) != static_cast<ssize_t>(next.size()))
        ::_exit(101);
    ::close(fd);
}

// Processes counting under the lock while another runs the start-up clean-up of left lock files over and over:
// the clean-up may meet a lock file just as its holder lets go and another makes it anew, and must never free
// the new holder's lock. Never two holders at once, and no count lost.
TEST(FileLock, TheCleanUpOfLeftLockFilesNeverFreesAHeldLock) {
    test::TempRoot root;
    const std::string folder = root.Path() + "locks/";
    ForceDirectories(folder);
    const std::string counter = folder + "counter";
    const std::string inside = folder + "inside"; // exists while someone holds the lock
    WriteFileAtomic(counter, "0");
    constexpr int kProcesses = 8;
    const int rounds = test::StressSize(1000, 5000);
    test::LoopInChild cleaner([&] { RemoveLeftLockFiles(folder); });
    ASSERT_TRUE(cleaner.Running());
    const std::vector<int> counts = test::RunInChildren(kProcesses, [&](int) {
        int overlaps = 0;
        for (int i = 0; i < rounds; ++i) {
            FileLock lock(counter);
            const int mark = ::open(inside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            overlaps += mark < 0;
            CountInPlace(counter);
            if (mark >= 0) {
                ::close(mark);
                ::unlink(inside.c_str());
            }
        }
        return overlaps;
    });
    ASSERT_TRUE(cleaner.Running()) << "the clean-up failed";
    int overlaps = 0;
    for (const int count : counts) {
        ASSERT_GE(count, 0) << "a counting process failed";
        overlaps += count;
    }
    EXPECT_EQ(overlaps, 0) << "rounds in which two processes held the lock at once";
    EXPECT_EQ(ReadFileBytes(counter), std::to_string(kProcesses * rounds));
}

} // namespace
} // namespace ovra
