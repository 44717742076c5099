// The main job without the build: the add-on library installed and registered with ovra-regsvr, the demo
// profile made the current one, and the example sign-up page filled from it in the headless browser, every
// field from its label or from the value spread over the fields after it.

#include "core/Settings.h"
#include "platform/fs/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/registry/Registry.h"
#include "tests/apps/RunProgram.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace ovra {
namespace {

// What registration and the demo profile create holds profile data: owner-only whatever the umask (the
// profiles folder, the profile, the registry database), and still after a write.
TEST(DemoRunTest, AFreshInstallIsOwnerOnly) {
    test::TempRoot root;
    const std::string install = root.Path() + "OvraScribe/";
    std::filesystem::create_directories(install);
    std::filesystem::copy_file(OVRA_WEBAID_LIBRARY, install + "libOvraWebAid.so");
    const mode_t previous = ::umask(0);
    const auto registration =
        test::RunProgram("apps/ovra-regsvr/ovra-regsvr", {install + "libOvraWebAid.so"}, root.Path() + "regsvr.txt");
    const auto profile = test::RunProgram("tools/demo-profile/ovra-demo-profile", {}, root.Path() + "profile.txt");
    ::umask(previous);
    ASSERT_EQ(registration.exitCode, 0) << registration.err;
    ASSERT_EQ(profile.exitCode, 0) << profile.err;
    const auto mode = [&](const std::string& relative) {
        struct stat st {};
        return ::stat((root.Path() + relative).c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
    };
    EXPECT_EQ(mode("OvraScribe/Data"), 0700u);
    for (const char* file : {"OvraScribe/Data/Demo.ini", "registry.db"})
        EXPECT_EQ(mode(file), 0600u) << file;
    RegWriteString("Lang", "English", kSectionCommon);
    IniFile(root.Path() + "OvraScribe/Data/Demo.ini").WriteString("Personal", "City", "Bath");
    EXPECT_EQ(mode("OvraScribe/Data/Demo.ini"), 0600u);
    EXPECT_EQ(mode("registry.db"), 0600u);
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
