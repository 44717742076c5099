/*
 * Tests a registry kept in a database file, registry.db, inside the current TempRoot folder, with
 * separate trees under each root. Keys come from RegKey::Create, which makes missing keys, or
 * RegKey::Open, which returns empty for an absent key, while free functions check, delete and lock
 * whole trees. The cases cover case-insensitive names that keep their written case, creation
 * order, typed values and their error text, read-only subtrees, keys staying on the root they were
 * opened on, and concurrent writers in threads and processes. A killed writer and a damaged file
 * are also covered.
 */
#include "platform/registry/Registry.h"

#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ovra {
namespace {

using ::testing::HasSubstr;

constexpr RootKey kLM = RootKey::LocalMachine;

class RegistryTest : public ::testing::Test {
protected:
    test::TempRoot root;

    // Throws when Create fails, so a setup failure ends the test with the path in the message
    // instead of dereferencing an empty result.
    static RegKey MustCreate(std::string_view path, RootKey at = kLM) {
        auto key = RegKey::Create(at, path);
        if (!key)
            throw std::runtime_error("cannot create " + std::string(path));
        return std::move(*key);
    }
};

TEST_F(RegistryTest, NamesMatchWithoutCaseAndKeepTheirWrittenCase) {
    auto key = MustCreate("Software\\OvraScribe\\Common");
    key.WriteString("CurrentProfile", "Home");
    key.WriteString("\xC4rger", "umlaut"); // Windows-1252 A-umlaut

    auto again = RegKey::Open(kLM, "SOFTWARE\\ovrascribe\\common");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ReadString("currentprofile"), "Home");
    EXPECT_EQ(again->ReadString("\xE4RGER"), "umlaut"); // a-umlaut lower-cased
    again->WriteString("CURRENTPROFILE", "Work");
    // A write with another case replaces the value but keeps the name as it was first written.
    EXPECT_EQ(again->GetValueNames(), (std::vector<std::string>{"CurrentProfile", "\xC4rger"}));
    // key and again are two handles on one key, so the write made through again is seen through
    // key.
    EXPECT_EQ(key.ReadString("CurrentProfile"), "Work");

    auto parent = RegKey::Open(kLM, "software");
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->GetKeyNames(), std::vector<std::string>{"OvraScribe"});
    // The same path under CurrentUser is not found, even though it exists under LocalMachine.
    EXPECT_FALSE(RegKey::Open(RootKey::CurrentUser, "Software\\OvraScribe")) << "roots are separate trees";
}

TEST_F(RegistryTest, ValuesAndKeysKeepCreationOrder) {
    auto key = MustCreate("Order");
    for (const char* name : {"zeta", "alpha", "mid"})
        key.WriteInteger(name, 1);
    // ALPHA replaces alpha where it stands and keeps the lower-case name, as the expected list
    // shows.
    key.WriteString("ALPHA", "replaced"); // keeps its place, even with another type
    EXPECT_TRUE(key.DeleteValue("zeta"));
    EXPECT_FALSE(key.DeleteValue("zeta"));
    // A value that was deleted and then written again goes to the end.
    key.WriteInteger("zeta", 2);
    EXPECT_EQ(key.GetValueNames(), (std::vector<std::string>{"alpha", "mid", "zeta"}));

    for (const char* sub : {"Order\\b", "Order\\a", "Order\\c"})
        MustCreate(sub);
    // Subkeys come back in creation order, not sorted.
    EXPECT_EQ(key.GetKeyNames(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(key.HasSubKeys());
}

TEST_F(RegistryTest, TypedReadsRoundTripAndMismatchNamesKeyAndValue) {
    auto key = MustCreate("Software\\T");
    // Three bytes with a NUL in the middle must come back whole, so lengths are kept and not cut
    // at the NUL.
    key.WriteString("s", std::string("a\0b", 3));
    key.WriteString("empty", "");
    key.WriteInteger("min", INT32_MIN);
    key.WriteInteger("max", INT32_MAX);
    key.WriteBinary("bin", std::string("\0\xFF\x01", 3));
    const std::string megabyte(1 << 20, '\xE9');
    key.WriteString("big", megabyte);
    EXPECT_EQ(key.ReadString("big"), megabyte);
    EXPECT_EQ(key.ReadString("s"), std::string("a\0b", 3));
    EXPECT_EQ(key.ReadString("empty"), "");
    EXPECT_EQ(key.ReadInteger("min"), INT32_MIN);
    EXPECT_EQ(key.ReadInteger("max"), INT32_MAX);
    EXPECT_EQ(key.ReadBinary("bin"), std::string("\0\xFF\x01", 3));
    EXPECT_EQ(key.GetValueType("max"), ValueType::Integer);
    EXPECT_EQ(key.GetValueType("none"), std::nullopt);

    // Each entry pairs the name the message must quote with a read of the wrong type or of a
    // missing value; the message must also give the full path with the root's name.
    const std::vector<std::pair<std::string, std::function<void()>>> wrongReads = {
        {"s", [&] { (void)key.ReadInteger("s"); }},
        {"min", [&] { (void)key.ReadString("min"); }},
        {"bin", [&] { (void)key.ReadString("bin"); }},
        {"s", [&] { (void)key.ReadBinary("s"); }},
        {"missing", [&] { (void)key.ReadString("missing"); }},
    };
    for (const auto& [name, read] : wrongReads) {
        try {
            read();
            ADD_FAILURE() << "no error reading " << name;
        } catch (const RegistryError& e) {
            EXPECT_THAT(e.what(), HasSubstr("'" + name + "'"));
            EXPECT_THAT(e.what(), HasSubstr("HKEY_LOCAL_MACHINE\\Software\\T"));
        }
    }
}

TEST_F(RegistryTest, OpenNeverCreates) {
    EXPECT_FALSE(RegKey::Open(kLM, "Software\\Missing"));
    // Before any Create, not even Software exists, and the check must not make the database file.
    EXPECT_FALSE(RegKeyExists(kLM, "Software"));
    EXPECT_FALSE(std::filesystem::exists(root.Path() + "registry.db")) << "a read must not create the database";
    MustCreate("Software");
    EXPECT_FALSE(RegKey::Open(kLM, "Software\\Missing"));
    // Deleting a tree that is not there returns false and does not throw.
    EXPECT_FALSE(RegDeleteKeyTree(kLM, "Software\\Missing"));
}

TEST_F(RegistryTest, DeleteTreeRemovesKeysAndValuesBelow) {
    MustCreate("A").WriteString("keep", "1");
    MustCreate("A\\B").WriteString("v", "1");
    MustCreate("A\\B\\C\\D").WriteInteger("deep", 4);

    EXPECT_TRUE(RegDeleteKeyTree(kLM, "a\\b"));
    EXPECT_FALSE(RegKeyExists(kLM, "A\\B"));
    EXPECT_FALSE(RegKeyExists(kLM, "A\\B\\C\\D"));
    EXPECT_EQ(MustCreate("A").ReadString("keep"), "1");
    // A key made again after its tree was deleted has no values.
    EXPECT_TRUE(MustCreate("A\\B").GetValueNames().empty()) << "a re-created key starts empty";
    EXPECT_FALSE(MustCreate("A\\B\\C\\D").ValueExists("deep"));
    // An empty path, which names the root itself, throws instead of deleting it.
    EXPECT_THROW(RegDeleteKeyTree(kLM, ""), RegistryError);
}

TEST_F(RegistryTest, WriteToDeletedKeyFails) {
    auto key = MustCreate("Gone");
    ASSERT_TRUE(RegDeleteKeyTree(kLM, "Gone"));
    EXPECT_THROW(key.WriteString("x", "y"), RegistryError);
    // After the failed write, ValueExists on the deleted key answers false instead of throwing.
    EXPECT_FALSE(key.ValueExists("x"));
}

TEST_F(RegistryTest, ReadOnlyKeyRefusesWritesToItselfAndBelow) {
    MustCreate("Locked\\Sub").WriteString("old", "1");
    // Locking Locked also covers Sub below it, as the refused writes through Sub show.
    RegSetReadOnly(kLM, "Locked", true);

    auto key = RegKey::Open(kLM, "Locked\\Sub");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadString("old"), "1");
    EXPECT_THROW(key->WriteString("new", "1"), RegistryError);
    EXPECT_THROW(key->DeleteValue("old"), RegistryError);
    EXPECT_FALSE(RegKey::Create(kLM, "Locked\\Other"));
    // Create of a key that already exists succeeds under a read-only parent.
    EXPECT_TRUE(RegKey::Create(kLM, "Locked\\Sub")) << "opening an existing key writes nothing";
    EXPECT_THROW(RegDeleteKeyTree(kLM, "Locked"), RegistryError);
    MustCreate("Outer\\Inner");
    RegSetReadOnly(kLM, "Outer\\Inner", true);
    // A lock on a key deep in the tree blocks deleting an ancestor's tree.
    EXPECT_THROW(RegDeleteKeyTree(kLM, "Outer"), RegistryError) << "a read-only key inside the tree";

    RegSetReadOnly(kLM, "Locked", false);
    // After the unlock, the same handle can write again.
    key->WriteString("new", "2");
    EXPECT_EQ(key->ReadString("new"), "2");
}

TEST_F(RegistryTest, KeysStayWithTheRootTheyWereOpenedOn) {
    auto key = MustCreate("Software");
    key.WriteString("where", "first");
    {
        // While it lives, the new TempRoot sends new calls to its own empty database, but key,
        // made earlier, stays on the first one.
        test::TempRoot other;
        EXPECT_FALSE(RegKeyExists(kLM, "Software"));
        MustCreate("Software").WriteString("where", "second");
        EXPECT_EQ(key.ReadString("where"), "first");
    }
    // Once other is gone, new calls resolve to the first root again.
    EXPECT_EQ(RegKey::Open(kLM, "Software")->ReadString("where"), "first");
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kPerWriter = 300;
    auto key = MustCreate("Software\\Race"); // the parent holds a connection when it forks
    auto writeMany = [](const char* prefix) {
        auto mine = RegKey::Create(kLM, "Software\\Race");
        auto shared = RegKey::Create(kLM, "Software\\Race\\Shared");
        for (int i = 0; i < kPerWriter; ++i) {
            mine->WriteInteger(prefix + std::to_string(i), i);
            // Both writers overwrite one value in a shared subkey, so they also contend for the
            // same value; only the parent key's names are counted below.
            shared->WriteString("last", prefix);
        }
    };
    ASSERT_TRUE(test::RunInChild([&] { writeMany("child"); }, [&] { writeMany("parent"); }));

    const auto names = key.GetValueNames();
    // 2 × 300 = 600 names: nothing lost and nothing extra, since "last" lives in the subkey.
    ASSERT_EQ(names.size(), 2u * kPerWriter);
    for (int i = 0; i < kPerWriter; ++i) {
        EXPECT_EQ(key.ReadInteger("child" + std::to_string(i)), i);
        EXPECT_EQ(key.ReadInteger("parent" + std::to_string(i)), i);
    }
}

TEST(RegistryStartTest, TwoProcessesCreatingTheDatabaseAtOnce) {
    // Each round has a fresh root, so both processes race to create the database file.
    for (int round = 0; round < 20; ++round) {
        test::TempRoot root;
        auto write = [](const char* name) { RegKey::Create(kLM, "Software\\Start")->WriteInteger(name, 1); };
        ASSERT_TRUE(test::RunInChild([&] { write("child"); }, [&] { write("parent"); }));
        EXPECT_EQ(RegKey::Open(kLM, "Software\\Start")->GetValueNames().size(), 2u);
    }
}

TEST(RegistryCrashTest, KilledWriterLeavesWholeChangesOnly) {
    test::TempRoot root;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Each Create of a deep path is one change of several keys.
        try {
            for (int i = 0;; ++i)
                (void)RegKey::Create(kLM, "Crash\\k" + std::to_string(i) + "\\a\\b\\c");
        } catch (...) {
            ::_exit(1);
        }
    }
    // A writer that stopped early must fail the test, not leave it waiting for a key that never comes.
    for (int waited = 0; !RegKeyExists(kLM, "Crash\\k50"); ++waited) {
        int status = 0;
        // The wait ends with a failure if the child already exited or after more than 120000
        // pauses of 1 ms.
        if (::waitpid(child, &status, WNOHANG) == child || waited > 120000) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            FAIL() << "the writer stopped before it wrote 50 keys";
        }
        ::usleep(1000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    auto crash = RegKey::Open(kLM, "Crash"); // a fresh connection checks the whole file first
    ASSERT_TRUE(crash);
    const auto names = crash->GetKeyNames();
    // More than 50, since at least k0 to k50 exist.
    EXPECT_GT(names.size(), 50u);
    // Every listed key must have its whole a\b\c chain, so a Create cut short by the kill left
    // nothing half made.
    for (const std::string& name : names)
        EXPECT_TRUE(RegKeyExists(kLM, "Crash\\" + name + "\\a\\b\\c")) << name;
}

TEST_F(RegistryTest, ThreadsWritingAtOnceLoseNothing) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i)
                RegKey::Create(kLM, "Threads")->WriteInteger(std::to_string(t) + "-" + std::to_string(i), i);
        });
    for (auto& thread : threads)
        thread.join();
    // 4 × 100 = 400 values must all be there.
    EXPECT_EQ(MustCreate("Threads").GetValueNames().size(), static_cast<size_t>(kThreads * kPerThread));
}

// Fills the current root's database in a child process, so this process holds no connection to the file;
// the child's exit closes its connection, which folds the log into the database file.
bool FillDatabaseInChild() {
    // 200 keys, each holding a 200-byte value; the parent's part is empty.
    return test::RunInChild(
        [] {
            for (int i = 0; i < 200; ++i)
                RegKey::Create(kLM, "Software\\K" + std::to_string(i))->WriteString("v", std::string(200, 'x'));
        },
        {}, test::ChildEnd::RunExitHandlers);
}

TEST(RegistryDamageTest, DamagedDatabaseIsAClearErrorNamingTheFile) {
    using Damage = std::function<void(const std::string&)>;
    // Three kinds of damage: 8192 'Z' bytes over the file, a cut to a third of its size, and a cut
    // to 50 bytes.
    const std::vector<std::pair<const char*, Damage>> damages = {
        {"garbage", [](const std::string& db) { std::ofstream(db, std::ios::binary) << std::string(8192, 'Z'); }},
        {"truncated",
         [](const std::string& db) { std::filesystem::resize_file(db, std::filesystem::file_size(db) / 3); }},
        {"header cut", [](const std::string& db) { std::filesystem::resize_file(db, 50); }},
    };
    for (const auto& [what, damage] : damages) {
        // Labels every failure in this round with the kind of damage.
        SCOPED_TRACE(what);
        test::TempRoot root;
        ASSERT_TRUE(FillDatabaseInChild());
        const std::string db = root.Path() + "registry.db";
        damage(db);
        // Both a read and a write must fail with an error that names the database path.
        const std::vector<std::function<void()>> calls = {
            [] { (void)RegKey::Open(kLM, "Software\\K1"); },
            [] { (void)RegKey::Create(kLM, "Software\\New"); },
        };
        for (const auto& call : calls) {
            try {
                call();
                ADD_FAILURE() << "damage not reported";
            } catch (const RegistryError& e) {
                EXPECT_THAT(e.what(), HasSubstr(db));
            }
        }
    }
}

} // namespace
} // namespace ovra
