// The main job without the build: the demo installation makes "Demo" the current profile, and the example
// sign-up page is filled from it in the headless browser, every field from its label or from the value
// spread over the fields after it.

#include "core/Settings.h"
#include "platform/ini/IniFile.h"
#include "tests/apps/RunProgram.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <sys/stat.h>

namespace ovra {
namespace {

// What the installation creates holds profile data: owner-only whatever the umask, and still after a write.
TEST(DemoRunTest, AFreshInstallIsOwnerOnly) {
    test::TempRoot root;
    const mode_t previous = ::umask(0);
    const auto install = test::RunProgram("tools/demo-install/ovra-demo-install",
                                          {root.Path() + "OvraScribe/", root.Path() + "OvraScribe/Profiles/"},
                                          root.Path() + "install.txt");
    ::umask(previous);
    ASSERT_EQ(install.exitCode, 0) << install.err;
    const auto mode = [&](const std::string& relative) {
        struct stat st {};
        return ::stat((root.Path() + relative).c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
    };
    for (const char* folder : {"OvraScribe", "OvraScribe/Profiles"})
        EXPECT_EQ(mode(folder), 0700u) << folder;
    for (const char* file : {"OvraScribe/Profiles/Demo.ini", "registry.db"})
        EXPECT_EQ(mode(file), 0600u) << file;
    RegWriteString("Lang", "English", kSectionCommon);
    IniFile(root.Path() + "OvraScribe/Profiles/Demo.ini").WriteString("Personal", "City", "Bath");
    EXPECT_EQ(mode("OvraScribe/Profiles/Demo.ini"), 0600u);
    EXPECT_EQ(mode("registry.db"), 0600u);
}

TEST(DemoRunTest, TheExamplePageIsFilledFromTheDemoProfile) {
    test::TempRoot root;
    const auto install = test::RunProgram("tools/demo-install/ovra-demo-install",
                                          {root.Path() + "OvraScribe/", root.Path() + "OvraScribe/Profiles/"},
                                          root.Path() + "install.txt");
    ASSERT_EQ(install.exitCode, 0) << install.err;
    EXPECT_EQ(RegReadString("CurrentProfile", kSectionCommon), "Demo");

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

TEST(DemoRunTest, TheInstallationNeedsBothFolders) {
    test::TempRoot root;
    EXPECT_EQ(test::RunProgram("tools/demo-install/ovra-demo-install", {root.Path()}, root.Path() + "e.txt").exitCode,
              2);
}

} // namespace
} // namespace ovra
