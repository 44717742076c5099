// The main job without the build: the add-on library installed and registered with ovra-regsvr, the demo
// profile made the current one, and the example sign-up page filled from it in the headless browser, every
// field from its label or from the value spread over the fields after it.

#include "core/Settings.h"
#include "platform/fs/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/registry/Registry.h"
#include "platform/window/NamedMutex.h"
#include "tests/apps/RunProgram.h"
#include "tests/fixtures/TempRoot.h"
#include "tests/platform/host/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace ovra {
namespace {

// The README's recipe for a machine root of one's own, from "root=" to the registration, with "build/" standing
// for the build folder.
std::string ReadmeRootRecipe() {
    std::istringstream readme(ReadFileBytes(test::SourceDir() + "README.md"));
    std::string recipe;
    const char* build = std::getenv("OVRA_BUILD_DIR");
    const std::string folder = std::filesystem::absolute(build ? build : ".").string() + "/";
    bool in = false;
    for (std::string line; std::getline(readme, line);) {
        in = in || line.starts_with("    root=${XDG_DATA_HOME");
        if (!in)
            continue;
        for (std::size_t at = 0; (at = line.find("build/", at)) != std::string::npos;) {
            line.replace(at, 6, folder);
            at += folder.size();
        }
        recipe += line + "\n";
        if (line.find("ovra-regsvr") != std::string::npos)
            break;
    }
    return recipe;
}

// Under the umask 000 every file the system writes is the user's alone (0600), and every folder it makes
// (0700): the root that the README's recipe makes, the registry and run/ of the registration, the demo
// profile, a recording on a web page (the quick-form files and the site's icon) and a profile written again;
// lock files and temporaries live only during a write and are owner-only too (Files test).
TEST(DemoRunTest, EverythingTheSystemWritesIsOwnerOnlyWhateverTheUmask) {
    test::TempRoot temp;
    test::LocalHttpServer server;
    server.Route("/signup.html", {test::HttpRoute::Mode::Body, 200, "text/html",
                                  ReadFileBytes(test::SourceDir() + "resources/examples/signup.html")});
    server.Route("/favicon.ico", {test::HttpRoute::Mode::Body, 200, "image/x-icon",
                                  std::string("\0\0\1\0\1\0\x10\x10", 8) + std::string(40, '\x7F')});
    const std::string data = temp.Path() + "data";
    const std::string root = data + "/ovrascribe/";
    // The root at the default place below XDG_DATA_HOME, and the umask 000; both go back on every way out.
    struct Surroundings {
        std::optional<std::string> xdg;
        mode_t umask;
        ~Surroundings() {
            ::umask(umask);
            if (xdg)
                ::setenv("XDG_DATA_HOME", xdg->c_str(), 1);
            else
                ::unsetenv("XDG_DATA_HOME");
        }
    };
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const Surroundings surroundings{xdg ? std::optional<std::string>(xdg) : std::nullopt, ::umask(0)};
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("OVRA_ROOT", root.c_str(), 1);

    const std::string recipe = ReadmeRootRecipe();
    const std::string install = "cd " + test::ShellQuoted(test::SourceDir()) + " && bash -ec " +
                                test::ShellQuoted(recipe) + " >/dev/null 2>" +
                                test::ShellQuoted(temp.Path() + "recipe.txt");
    ASSERT_EQ(std::system(install.c_str()), 0) << recipe << ReadFileBytes(temp.Path() + "recipe.txt");
    const auto profile = test::RunProgram("tools/demo-profile/ovra-demo-profile", {}, temp.Path() + "profile.txt");
    ASSERT_EQ(profile.exitCode, 0) << profile.err;
    const auto recording = test::RunProgram("apps/ovra-browser/ovra-browser",
                                            {"--headless", server.Url("/signup.html"), "--profile", "Demo", "--act",
                                             "focus:given", "--act", "type:Zoe", "--act", "submit"},
                                            temp.Path() + "browser.txt");
    ASSERT_EQ(recording.exitCode, 0) << recording.err;
    IniFile(root + "OvraScribe/Data/Demo.ini").WriteString("Personal", "City", "Bath");
    RegWriteString("Lang", "English", kSectionCommon);
    const NamedMutex mutex("OvraProfilesMutex");

    std::set<std::string> seen;
    const auto check = [&seen](const std::filesystem::path& path, const std::string& shown) {
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0) << shown;
        seen.insert(shown);
        EXPECT_EQ(st.st_mode & 07777, S_ISDIR(st.st_mode) ? 0700u : 0600u) << shown;
    };
    check(data, "data");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string shown = std::filesystem::relative(entry.path(), root).string();
        // The programs the recipe copied are the user's, executable; every other file is the system's.
        if (shown != "OvraScribe/libOvraWebAid.so" && shown != "OvraScribe/Profiles")
            check(entry.path(), shown);
    }
    for (const char* made :
         {"registry.db", "run", "OvraScribe", "OvraScribe/Lang/LangList.ini", "OvraScribe/Data",
          "OvraScribe/Data/Demo.ini", "OvraScribe/Data/Demo.ovd", "OvraScribe/Icon", "OvraScribe/Icon/127.0.0.1.ico"})
        EXPECT_TRUE(seen.contains(made)) << made << " was not made";
}

// A machine root or an installation folder that another user may write to is refused by every program of the
// system with a message that names the folder and the fix, whether it was made so or opened later; a library
// in such a folder is not registered.
TEST(DemoRunTest, ARootOrInstallationFolderOthersMayWriteToIsRefused) {
    test::TempRoot root;
    const std::string install = root.Path() + "OvraScribe/";
    std::filesystem::create_directories(install);
    std::filesystem::copy_file(OVRA_WEBAID_LIBRARY, install + "libOvraWebAid.so");
    const auto run = [&root](const char* program, const std::vector<std::string>& args) {
        return test::RunProgram(program, args, root.Path() + "err.txt");
    };
    const std::vector<std::string> library = {install + "libOvraWebAid.so"};
    ASSERT_EQ(run("apps/ovra-regsvr/ovra-regsvr", library).exitCode, 0);
    ASSERT_EQ(run("tools/demo-profile/ovra-demo-profile", {}).exitCode, 0);
    const std::string page = test::SourceDir() + "resources/examples/signup.html";
    const auto fix = [](const std::string& folder) {
        return "'" + folder + "' may be written by other users: make it yours alone with chmod go-w '" + folder + "'";
    };

    struct Case {
        std::string folder;
        mode_t mode;
    };
    for (const Case& c : {Case{root.Path(), 0770}, Case{root.Path(), 0703}, Case{install, 0775}, Case{install, 0757}}) {
        ASSERT_EQ(::chmod(c.folder.c_str(), c.mode), 0);
        struct Program {
            const char* path;
            std::vector<std::string> args;
        };
        for (const Program& program :
             {Program{"apps/ovra-info/ovra-info", {}}, Program{"tools/demo-profile/ovra-demo-profile", {}},
              Program{"apps/ovra-browser/ovra-browser", {"--headless", page, "--profile", "Demo", "--fill"}},
              Program{"apps/ovra-regsvr/ovra-regsvr", library}}) {
            const auto refused = run(program.path, program.args);
            EXPECT_EQ(refused.exitCode, 1) << program.path << " " << std::oct << c.mode;
            EXPECT_NE(refused.err.find(fix(c.folder)), std::string::npos) << program.path << ": " << refused.err;
        }
        ASSERT_EQ(::chmod(c.folder.c_str(), 0700), 0);
    }
    EXPECT_EQ(run("apps/ovra-info/ovra-info", {}).exitCode, 0) << "the user's alone again";

    // A first registration of a library in a folder others may write to writes nothing.
    test::TempRoot fresh;
    const std::string open = fresh.Path() + "Shared/";
    std::filesystem::create_directories(open);
    std::filesystem::copy_file(OVRA_WEBAID_LIBRARY, open + "libOvraWebAid.so");
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    const auto refused = run("apps/ovra-regsvr/ovra-regsvr", {open + "libOvraWebAid.so"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("the installation folder " + fix(open)), std::string::npos) << refused.err;
    EXPECT_EQ(RegReadString("DllPath", kSectionCommon), "");
}

TEST(DemoRunTest, TheExamplePageIsFilledFromTheDemoProfile) {
    test::TempRoot root;
    const std::string install = root.Path() + "OvraScribe/";
    std::filesystem::create_directories(install);
    std::filesystem::copy_file(OVRA_WEBAID_LIBRARY, install + "libOvraWebAid.so");
    const auto registration =
        test::RunProgram("apps/ovra-regsvr/ovra-regsvr", {install + "libOvraWebAid.so"}, root.Path() + "regsvr.txt");
    ASSERT_EQ(registration.exitCode, 0) << registration.err;
    const auto profile = test::RunProgram("tools/demo-profile/ovra-demo-profile", {}, root.Path() + "profile.txt");
    ASSERT_EQ(profile.exitCode, 0) << profile.err;
    EXPECT_EQ(RegReadString("CurrentProfile", kSectionCommon), "Demo");
    EXPECT_TRUE(std::filesystem::exists(install + "Data/Demo.ini"));

    const auto run = test::RunProgram(
        "apps/ovra-browser/ovra-browser",
        {"--headless", test::SourceDir() + "resources/examples/signup.html", "--profile", "Demo", "--fill", "--dump"},
        root.Path() + "browser.txt");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::map<std::string, std::string> values; // field name -> value shown
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        if (cells.size() >= 6)
            values[cells[4]] = cells[5];
    }
    const std::map<std::string, std::string> expected = {{"salutation", "Ms"},
                                                         {"given", "Anna"},
                                                         {"family", "Berger"},
                                                         {"mail", "anna.berger@example.org"},
                                                         {"tel_area", "01225"},
                                                         {"tel_number", "448812"},
                                                         {"dob_day", "14"},
                                                         {"dob_month", "March"},
                                                         {"dob_year", "1985"},
                                                         {"line1", "12 Milsom Street"},
                                                         {"town", "Bath"},
                                                         {"pcode", "BA1 1DN"},
                                                         {"nation", "United Kingdom"},
                                                         {"ccnum", "4111 1111 1111 1111"},
                                                         {"exp_mon", "08"},
                                                         {"exp_year", "2029"}};
    for (const auto& [field, value] : expected)
        EXPECT_EQ(values[field], value) << field;
}

// The main job's set-up of its root, run again, makes only what it made: profiles the user made there keep their
// files, while the job's registration (automatic filling off) and the profile Demo start afresh.
TEST(DemoRunTest, SettingUpTheRootAgainKeepsTheUsersProfiles) {
    test::TempRoot root;
    const std::string setUp = "bash " + test::ShellQuoted(test::SourceDir() + "scripts/demo-root.sh") + " >" +
                              test::ShellQuoted(root.Path() + "setup.txt") + " 2>&1";
    ASSERT_EQ(std::system(setUp.c_str()), 0);
    const std::string data = root.Path() + "OvraScribe/Data/";
    const std::map<std::string, std::string> mine = {{"Mine.ini", "[OvraScribe]\r\n[Personal]\r\nFirstName=Zoe\r\n"},
                                                     {"Mine.ovd", "[www.example.org]\r\nf1=x\r\n"},
                                                     {"Mine.ovf", "[x]\r\na.value=1\r\n"}};
    for (const auto& [file, text] : mine)
        root.WriteFile("OvraScribe/Data/" + file, text);
    root.WriteFile("OvraScribe/Data/Demo.ovf", "[x]\r\na.value=1\r\n");
    IniFile(data + "Demo.ini").WriteString("Personal", "FirstName", "Changed");
    RegWriteInteger("AutoFill", 1, kSectionCommon);

    ASSERT_EQ(std::system(setUp.c_str()), 0);
    for (const auto& [file, text] : mine)
        EXPECT_EQ(ReadFileBytes(data + file), text) << file;
    EXPECT_FALSE(std::filesystem::exists(data + "Demo.ovf"));
    EXPECT_EQ(IniFile(data + "Demo.ini").ReadString("Personal", "FirstName", ""), "Anna");
    EXPECT_EQ(RegReadInteger("AutoFill", kSectionCommon), 0);
    EXPECT_EQ(RegReadString("CurrentProfile", kSectionCommon), "Demo");
    const auto listed = RegKey::Open(RootKey::LocalMachine, "Software\\OvraScribe\\Profiles")->GetValueNames();
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), (std::set<std::string>{"Demo", "Mine"}))
        << "the toolbar offers the user's profile";
}

TEST(DemoRunTest, TheDemoProfileNeedsARegisteredInstallation) {
    test::TempRoot root;
    const auto run = test::RunProgram("tools/demo-profile/ovra-demo-profile", {}, root.Path() + "e.txt");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("not registered"), std::string::npos) << run.err;
}

} // namespace
} // namespace ovra
