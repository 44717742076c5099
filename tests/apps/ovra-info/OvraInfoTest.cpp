/*
 * Runs the ovra-info program as a child process and checks what it prints, what it returns and
 * what it leaves on disk. The first test writes settings through RegKey and looks for whole output
 * lines; the next two point OVRA_ROOT at unusable roots and expect exit code 1, no standard output
 * and a named error. The tests that change OVRA_ROOT set it back to the temp root's path on the
 * way out, so later tests see that root again.
 */
#include "platform/registry/Registry.h"
#include "tests/apps/RunProgram.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>

namespace ovra {
namespace {

// Runs ovra-info against the current machine root and returns its output lines.
std::vector<std::string> RunOvraInfo() {
    // With OVRA_BUILD_DIR unset, the program is looked for under the current directory, as
    // "./apps/ovra-info/ovra-info".
    const char* build = std::getenv("OVRA_BUILD_DIR");
    const std::string program = std::string(build ? build : ".") + "/apps/ovra-info/ovra-info";
    FILE* pipe = ::popen(program.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    char buf[4096];
    // Reads until fread returns 0, at end of output or on a read error.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
        out.append(buf, n);
    // pclose yields the child's wait status, so 0 means a normal exit with code 0; a failure is
    // recorded but the lines read are still returned.
    EXPECT_EQ(::pclose(pipe), 0);
    std::vector<std::string> lines;
    std::istringstream in(out);
    // getline drops each '\n', and a last line without one is still kept.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Matches whole lines only, so "Profiles\Home=" does not match "Profiles\Home=x".
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(OvraInfoTest, PrintsPathsAndEverySettingWithItsValueOrDefault) {
    test::TempRoot root;
    auto common = RegKey::Create(RootKey::LocalMachine, "Software\\OvraScribe\\Common");
    common->WriteString("DllPath", root.Path() + "inst/");
    common->WriteInteger("CurrentProfile", 3); // another type: reported, the listing goes on
    RegKey::Create(RootKey::LocalMachine, "Software\\OvraScribe\\Profiles")->WriteString("Home", "");
    // Windows-1252 bytes in a value name; the expected line "Profiles\René €=" shows they are
    // printed as UTF-8.
    RegKey::Create(RootKey::LocalMachine, "Software\\OvraScribe\\Profiles")->WriteString("Ren\xE9 \x80", "");
    common->WriteString("Lang", "Fran\xE7"
                                "ais");
    RegKey::Create(RootKey::LocalMachine, "Software\\OvraScribe\\Band")->WriteInteger("4294967295", 2);

    const auto lines = RunOvraInfo();
    // Settings never written show their defaults, some derived from DllPath: root/inst/ gives
    // LangDir root/inst/Lang/ and BackupPath root/inst/BackUp/. LangAvailable is false because no
    // Lang folder is made.
    for (const std::string& expected : {
             "DllPath=" + root.Path() + "inst/",
             "LangDir=" + root.Path() + "inst/Lang/",
             std::string("LangAvailable=false"),
             std::string("Common\\Lang=Français"),
             std::string("Profiles\\René €="),
             std::string("Common\\AutoFill=0"),
             "Common\\BackupPath=" + root.Path() + "inst/BackUp/",
             std::string("Color\\Filled Field=14613728"),
             std::string("Color\\Drag&Drop Window=-16777192"),
             std::string("Profiles\\Home="),
             std::string("Band\\4294967295=2"),
         })
        EXPECT_TRUE(Contains(lines, expected)) << expected;
    // Only the prefix is checked, because the error text itself is not fixed here.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("Common\\CurrentProfile=<error: "); }));
}

// A root without the add-on's registration (a misspelt one, an empty folder, a registry that was never
// registered into) prints no empty paths: it is an error, and nothing is made there.
TEST(OvraInfoTest, ARootWithoutTheRegistrationIsAnErrorThatMakesNothing) {
    test::TempRoot root;
    const std::string misspelt = root.Path() + "no-such-root/";
    const std::string empty = root.Path() + "empty/";
    const std::string unregistered = root.Path() + "unregistered/";
    std::filesystem::create_directory(empty);
    std::filesystem::create_directory(unregistered);
    ::setenv("OVRA_ROOT", unregistered.c_str(), 1);
    RegKey::Create(RootKey::LocalMachine, "Software\\OvraScribe\\Common")->WriteString("Lang", "English");
    const auto listing = [](const std::string& folder) {
        std::vector<std::string> names;
        std::error_code ec;
        // Uses the error_code overload, so an error ends the walk instead of throwing.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
            names.push_back(entry.path().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    for (const std::string& folder : {misspelt, empty, unregistered}) {
        ::setenv("OVRA_ROOT", folder.c_str(), 1);
        const auto before = listing(root.Path());
        const auto run = test::RunProgram("apps/ovra-info/ovra-info", {}, root.Path() + "err.txt");
        // Removed so the run's own error file does not show up as a new entry in the listing.
        std::filesystem::remove(root.Path() + "err.txt");
        EXPECT_EQ(run.exitCode, 1) << folder;
        EXPECT_EQ(run.out, "") << folder;
        EXPECT_NE(run.err.find("the add-on is not registered in the machine root '" + folder + "'"), std::string::npos)
            << run.err;
        EXPECT_EQ(listing(root.Path()), before) << folder;
    }
    ::setenv("OVRA_ROOT", root.Path().c_str(), 1);
}

// The refusal quotes the root as the file system names it: UTF-8 as it stands, other bytes as "\xNN".
TEST(OvraInfoTest, ASharedRootIsRefusedNamedAsTheFileSystemNamesIt) {
    test::TempRoot root;
    struct Case {
        std::string folder, shown;
    };
    // The second name holds a byte that is not valid UTF-8, and the message is expected to show it
    // escaped as "\xff".
    for (const Case& c : {Case{"zo\xC3\xAB/", "zo\xC3\xAB/"}, Case{"bad\xFF/", "bad\\xff/"}}) {
        const std::string folder = root.Path() + c.folder;
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ::setenv("OVRA_ROOT", folder.c_str(), 1);
        RegKey::Create(RootKey::LocalMachine, "Software\\OvraScribe\\Common")->WriteString("DllPath", folder);
        // Made group-writable only after the registry write, so the refusal is checked for a root
        // that already has a DllPath.
        ASSERT_EQ(::chmod(folder.c_str(), 0770), 0);
        const auto run = test::RunProgram("apps/ovra-info/ovra-info", {}, root.Path() + "err.txt");
        ::chmod(folder.c_str(), 0700);
        EXPECT_EQ(run.exitCode, 1) << c.shown;
        EXPECT_EQ(run.out, "") << c.shown;
        const std::string shown = root.Path() + c.shown;
        EXPECT_NE(run.err.find("ovra-info: the machine root '" + shown + "' may be written by other users"),
                  std::string::npos)
            << run.err;
    }
    ::setenv("OVRA_ROOT", root.Path().c_str(), 1);
}

TEST(OvraInfoTest, AnOptionIsRefused) {
    test::TempRoot root;
    const auto run = test::RunProgram("apps/ovra-info/ovra-info", {"--verbose"}, root.Path() + "err.txt");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("unknown option --verbose"), std::string::npos) << run.err;
}

} // namespace
} // namespace ovra
