// ovra-browser's window with the add-on registered, run as the program (offscreen, the real browser engine
// showing the page) and drawn into a picture after a click: the toolbar's "Fill Form" fills the page the
// engine shows, the View menu's entries open a bar beside the page and hide the toolbar, and the window
// closes cleanly after each.
#include "core/Settings.h"
#include "tests/apps/RegisterAddOn.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdlib>

namespace ovra {
namespace {

// The filled fields' background, as the fill paints it.
constexpr QRgb kFilled = qRgb(0xe0, 0xfc, 0xde);

bool Holds(const QImage& picture, QRgb colour) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == colour)
                return true;
    return false;
}

class BrowserWindowProgramTest : public ::testing::Test {
protected:
    BrowserWindowProgramTest() {
        (void)test::RegisterAddOn(m_root);
        RegWriteString("ProfilesPath", m_root.Path() + "Profiles/", kSectionCommon);
        m_root.WriteFile("Profiles/Work.ini",
                         "[OvraScribe]\r\n[Personal]\r\nFirstName=Ann\r\n[Address]\r\nCity=Bath\r\n");
        RegWriteString("CurrentProfile", "Work", kSectionCommon);
        m_page = m_root.WriteFile("page.html", "<body style=\"background:#fff\"><form action=/go>First name "
                                               "<input name=a><br>Town <input name=c></form>");
    }
    ~BrowserWindowProgramTest() override {
        ::unsetenv("OVRA_SCREENSHOT");
        ::unsetenv("OVRA_SCREENSHOT_CLICK");
    }
    // Runs the window on the page, clicks `click` once the page is shown and draws the window.
    test::ProgramRun ShowAndClick(const std::string& click) {
        ::setenv("OVRA_SCREENSHOT", Picture().c_str(), 1);
        ::setenv("OVRA_SCREENSHOT_CLICK", click.c_str(), 1);
        return test::RunProgram("apps/ovra-browser/ovra-browser", {m_page}, m_root.Path() + "stderr.txt");
    }
    std::string Picture() const { return m_root.Path() + "window.png"; }

    test::TempRoot m_root;
    std::string m_page;
};

TEST_F(BrowserWindowProgramTest, ToolbarAndViewMenuActOnTheShownPageAndTheWindowClosesCleanly) {
    struct Case {
        const char* click;
        bool filled;   // the page the engine shows holds filled fields
        bool barShown; // the bar area stands left of the page
        bool toolbar;  // the band area holds the toolbar above the page
    };
    for (const Case& c :
         {Case{"button120", true, false, true}, Case{"View>Explorer Bar>OvraScribe QuickForms", false, true, true},
          Case{"View>Explorer Bar>OvraScribe Linking", false, true, true},
          Case{"View>Toolbars>OvraScribe", false, false, false}}) {
        SCOPED_TRACE(c.click);
        const auto run = ShowAndClick(c.click);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QImage picture(QString::fromStdString(Picture()));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(Holds(picture, kFilled), c.filled);
        // Low on the left, below the page's fields: the bar's background, else the page's white.
        const QPoint left(8, picture.height() - 40);
        EXPECT_EQ(picture.pixel(left) != qRgb(255, 255, 255), c.barShown);
        // Right of the toolbar's buttons, in the band area's row: the band area, else the page moved up.
        const QPoint band(picture.width() - 40, 75);
        EXPECT_EQ(picture.pixel(band) != qRgb(255, 255, 255), c.toolbar);
    }
    // An entry the menu does not hold is reported, not taken for done.
    const auto hidden = ShowAndClick("View>Explorer Bar>No Such Bar");
    EXPECT_EQ(hidden.exitCode, 1);
}

} // namespace
} // namespace ovra
