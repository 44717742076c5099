/*
 * Runs the ovra-regsvr program as a child process against two libraries and checks what
 * registration and unregistration leave in the registry, plus which command lines it refuses. Each
 * test gets a fresh TempRoot, and the program's stderr goes to a file inside it. The returned run
 * carries the exit code, stdout and stderr. The second test first copies the add-on library into
 * the root, so the registered paths point there.
 */
#include "platform/registry/Registry.h"
#include "tests/apps/RunProgram.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ovra {
namespace {

class OvraRegsvrTest : public ::testing::Test {
protected:
    // Runs the program under apps with `args` and sends stderr to stderr.txt in the fixture's
    // root, so each test's error output stays in its own directory.
    test::ProgramRun Regsvr(const std::vector<std::string>& args) {
        return test::RunProgram("apps/ovra-regsvr/ovra-regsvr", args, m_root.Path() + "stderr.txt");
    }
    test::TempRoot m_root;
};

// The test library's DllRegisterServer writes the values checked here. Its DllUnregisterServer
// deletes the key but returns E_FAIL, so the program must exit with 1 and name both the entry
// point and the error, while the key is still gone.
TEST_F(OvraRegsvrTest, RegistersWithTheAutomationBrowserAndReportsAFailedUnregistration) {
    const auto run = Regsvr({OVRA_REGSVR_TEST_LIBRARY});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("DllRegisterServer"), std::string::npos);
    const auto key = RegKey::Open(RootKey::LocalMachine, "Software\\RegsvrTest");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadString("Registered"), "yes");
    // 4 is READYSTATE_COMPLETE, which the automation browser reported before Quit was called.
    EXPECT_EQ(key->ReadIntegerIfExists("BrowserReadyState"), 4);
    EXPECT_EQ(key->ReadStringIfExists("BrowserQuit"), "yes");

    const auto undo = Regsvr({OVRA_REGSVR_TEST_LIBRARY, "-u"});
    EXPECT_EQ(undo.exitCode, 1);
    EXPECT_NE(undo.err.find("DllUnregisterServer"), std::string::npos) << undo.err;
    EXPECT_NE(undo.err.find("E_FAIL"), std::string::npos) << undo.err;
    EXPECT_FALSE(RegKeyExists(RootKey::LocalMachine, "Software\\RegsvrTest"));
}

// A second registration must undo the user's changes: Lang goes back to English, CurrentProfile
// reads Profiles, and the Profiles key survives. After that, -u removes the whole OvraScribe tree
// and the Internet Explorer context-menu entry.
TEST_F(OvraRegsvrTest, TheAddOnRegisteredAgainByAnotherProcessResetsLanguageAndProfileAndGoesWithMinusU) {
    const std::string library = m_root.Path() + "OvraScribe/libOvraWebAid.so";
    std::filesystem::create_directories(m_root.Path() + "OvraScribe");
    // A copy in its own directory lets the test check that DllPath is that directory, including
    // the trailing slash.
    std::filesystem::copy_file(OVRA_WEBAID_LIBRARY, library);
    const std::string common = "Software\\OvraScribe\\Common";

    ASSERT_EQ(Regsvr({library}).exitCode, 0);
    EXPECT_EQ(RegKey::Open(RootKey::LocalMachine, common)->ReadString("DllPath"), m_root.Path() + "OvraScribe/");
    RegKey::Create(RootKey::LocalMachine, common)->WriteString("Lang", "German");
    RegKey::Create(RootKey::LocalMachine, common)->WriteString("CurrentProfile", "Home");
    RegKey::Create(RootKey::LocalMachine, "Software\\OvraScribe\\Profiles")->WriteString("Home", "");
    // Two profiles: with only one, the toolbar that registration shows once would make it current again.
    RegKey::Create(RootKey::LocalMachine, "Software\\OvraScribe\\Profiles")->WriteString("Work", "");

    const auto again = Regsvr({library});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(RegKey::Open(RootKey::LocalMachine, common)->ReadString("Lang"), "English");
    EXPECT_EQ(RegKey::Open(RootKey::LocalMachine, common)->ReadString("CurrentProfile"), "Profiles");
    EXPECT_TRUE(RegKeyExists(RootKey::LocalMachine, "Software\\OvraScribe\\Profiles"));

    const auto undo = Regsvr({library, "-u"});
    ASSERT_EQ(undo.exitCode, 0) << undo.err;
    EXPECT_FALSE(RegKeyExists(RootKey::LocalMachine, "Software\\OvraScribe"));
    EXPECT_FALSE(
        RegKeyExists(RootKey::CurrentUser, "Software\\Microsoft\\Internet Explorer\\MenuExt\\OvraScribe: Clear Link"));
}

// A missing file, a file that is not a library, an unknown switch and an empty command line must
// each give a nonzero exit and some stderr text.
TEST_F(OvraRegsvrTest, RefusesWhatItCannotRun) {
    const std::string notALibrary = m_root.WriteFile("text.so", "no library");
    for (const auto& args : std::vector<std::vector<std::string>>{
             {m_root.Path() + "missing.so"}, {notALibrary}, {OVRA_REGSVR_TEST_LIBRARY, "-x"}, {}}) {
        const auto run = Regsvr(args);
        // The streamed first argument names the failing case; the empty list streams nothing.
        EXPECT_NE(run.exitCode, 0) << (args.empty() ? "" : args[0]);
        EXPECT_FALSE(run.err.empty());
    }
}

} // namespace
} // namespace ovra
