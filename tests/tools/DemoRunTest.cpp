// The main job without the build: the add-on registered, the demo installation makes "Demo" the current
// profile, and the example sign-up page is filled from it through the toolbar of the headless browser, every
// field from its label or from the value spread over the fields after it.

#include "core/Settings.h"
#include "tests/apps/RegisterAddOn.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace ovra {
namespace {

TEST(DemoRunTest, TheExamplePageIsFilledFromTheDemoProfile) {
    test::TempRoot root;
    (void)test::RegisterAddOn(root);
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
