// The checkbox rule reads numbers with the decimal separator "." also under a locale whose separator is a
// comma, once a Qt application has made the user's locale the C library's (as every program's does).

#include "engine/FillField.h"
#include "platform/dom/Document.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/dom/PageDriver.h"
#include "tests/engine/FillFixture.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <clocale>
#include <cstdlib>
#include <string>

namespace ovra {
namespace {

TEST(CheckboxLocaleTest, DecimalPointUnderGermanLocale) {
    // The locale is built for this run, so that it does not depend on what the machine has generated.
    test::TempRoot root;
    const std::string locales = root.Path() + "locales";
    const std::string build = "localedef -i de_DE -f UTF-8 '" + locales + "/de_DE.UTF-8' >/dev/null 2>&1";
    ASSERT_EQ(std::system(("mkdir -p '" + locales + "' && " + build).c_str()), 0) << "localedef (package locales)";
    ::setenv("LOCPATH", locales.c_str(), 1);
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    int argc = 1;
    char name[] = "CheckboxLocaleTest";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the German locale is not in force";

    test::ProfileMachine machine{{{"FirstName", "Ann"}}};
    PageDriver page;
    page.Load("<form><input type=checkbox name=c></form>");
    const struct {
        const char* value;
        bool ticked;
    } cases[] = {{"0.5", true}, {"1.0e-3", true}, {"-0.25", true}, {"0.0", false}, {"0,5", false}};
    for (const auto& c : cases) {
        page.Find("c").SetChecked(!c.ticked, ChangeSource::User);
        EXPECT_TRUE(FillField(nullptr, ElementObject(page.Find("c")).Get(), "", c.value, ""));
        EXPECT_EQ(PageDriver::IsChecked(page.Find("c")), c.ticked) << c.value;
    }
}

} // namespace
} // namespace ovra
