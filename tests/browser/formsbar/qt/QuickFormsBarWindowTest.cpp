// The QuickForms bar's Qt window: its parts by name, the first paint that builds the tree, clicks and the
// expand button reaching the form, the marks drawn in the style of the rules, and the pop-up menu. With
// OVRA_SCREENSHOT set (a file name), the bar with its menu open is saved there as a picture.

#include "browser/formsbar/qt/QuickFormsBarWindow.h"
#include "browser/formsbar/qt/BarPictures.h"
#include "core/WindowContext.h"
#include "platform/dom/PrintPreview.h"
#include "platform/host/BrowserHost.h"
#include "platform/ui/qt/QtPrintPreview.h"
#include "platform/ui/qt/QtTreeView.h"
#include "tests/browser/formsbar/FormsBarFixture.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QTest>

#include <filesystem>

namespace ovra::test {
namespace {

class QuickFormsBarWindowTest : public ::testing::Test {
protected:
    QuickFormsBarWindowTest() {
        install.WriteProfile("Home", {{"Personal", "UserID", "anna"}});
        install.WriteProfile("Work", {{"Personal", "UserID", "w"}});
        install.Register({"Home", "Work"});
        RegWriteString("CurrentProfile", "Home", kSectionCommon);
        EXPECT_TRUE(install.Profile().LoadProfile("Home"));
        WriteQuickForms("Home", SampleSites(), SampleForms(), "");
        bar = std::make_unique<QuickFormsBarWindow>();
        bar->Form().SetBrowser(browser);
        bar->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
        bar->ApplyPendingRepaint();
    }

    [[nodiscard]] QRect RectOf(const TreeNode* node) const { return bar->Tree().visualRect(bar->Tree().IndexOf(node)); }

    ProfileInstall install;
    ComPtr<RecordingBrowser> browser = MakeCom<RecordingBrowser>();
    std::unique_ptr<QuickFormsBarWindow> bar;
};

TEST_F(QuickFormsBarWindowTest, ShowsTheProfileAndBuildsTheTreeAtItsFirstPaint) {
    auto* name = bar->findChild<QLabel*>("cProfileName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Home");
    EXPECT_EQ(name->textFormat(), Qt::PlainText) << "a profile name is never taken for markup";
    EXPECT_EQ(name->pos(), QPoint(48, 16));
    ASSERT_NE(bar->findChild<QtTreeView*>("Tree"), nullptr);
    EXPECT_EQ(bar->Tree().model()->rowCount({}), 3);
    EXPECT_EQ(bar->Tree().y(), 57);
    EXPECT_TRUE(bar->TreeOnScreen());
    bar->hide();
    EXPECT_FALSE(bar->TreeOnScreen());
}

// Qt paints the bar outside any call of its browser window, while another window's context (or none) is
// current: the header still shows the picture of the bar's own window profile, the padlock when it is locked.
TEST_F(QuickFormsBarWindowTest, TheHeaderShowsThePictureOfItsOwnWindowsProfile) {
    install.WriteProfile("Safe", {{"Personal", "UserID", "s"}}, "pw");
    install.Register({"Safe"});
    const std::vector<QPixmap> pictures = ProfilePictures();
    struct Case {
        const char* profile;
        std::optional<std::string> password; // the dialog's answer; none: cancelled
        int picture;
    };
    for (const Case& c : {Case{"Home", std::nullopt, 0}, Case{"Safe", std::nullopt, 3}, Case{"Safe", "pw", 4}}) {
        SCOPED_TRACE(std::string(c.profile) + ", picture " + std::to_string(c.picture));
        install.answers = {c.password};
        (void)install.Profile().LoadProfile(c.profile);
        const QPixmap& picture = pictures.at(static_cast<size_t>(c.picture));
        QImage expected(picture.size(), QImage::Format_RGB32);
        expected.fill(bar->palette().color(QPalette::Window));
        QPainter(&expected).drawPixmap(0, 0, picture);

        WindowContext elsewhere;
        const WindowContextScope outside(elsewhere);
        const QImage header =
            bar->grab(QRect(QPoint(8, 8), picture.size())).toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(header == expected);
    }
}

TEST_F(QuickFormsBarWindowTest, ShowingTheBarAgainReadsItsColoursAnew) {
    RegWriteInteger("QuickForms Background", static_cast<int32_t>(RGB(1, 2, 3)), kSectionColor);
    bar->hide();
    bar->show();
    EXPECT_EQ(bar->Form().BackgroundColor(), RGB(1, 2, 3));
}

TEST_F(QuickFormsBarWindowTest, ClicksAndTheExpandButtonReachTheForm) {
    TreeNode* high = bar->Form().FindNodeByKey("high.example", true);
    const QRect item = RectOf(high);
    // The expand button only opens the site, reading its forms.
    QTest::mouseClick(bar->Tree().viewport(), Qt::LeftButton, {}, QPoint(item.left() - 10, item.center().y()));
    EXPECT_TRUE(high->Expanded());
    EXPECT_TRUE(browser->navigated.empty());
    EXPECT_EQ(bar->Tree().model()->rowCount(bar->Tree().IndexOf(high)), 2);
    // A click on the form opens its page.
    const TreeNode* form = bar->Form().FindNodeByKey("http://high.example/a|/login", false);
    QTest::mouseClick(bar->Tree().viewport(), Qt::LeftButton, {}, RectOf(form).center());
    EXPECT_EQ(browser->navigated, (std::vector<std::string>{"http://high.example/a/"}));
}

TEST_F(QuickFormsBarWindowTest, TheCurrentSiteIsDrawnInItsMarkColour) {
    bar->Form().MarkCurrentPage("", "low.example", false);
    const TreeNode* low = bar->Form().FindNodeByKey("low.example", true);
    EXPECT_EQ(bar->Tree().StyleFor(*low), (ItemStyle{true, true, false, RGB(0xFF, 0x13, 0x13)}));
    QImage shot = bar->grab().toImage();
    const QRect text = RectOf(low).translated(bar->Tree().viewport()->mapTo(bar.get(), QPoint(0, 0)));
    bool red = false;
    for (int x = text.left(); x < text.right() && !red; ++x)
        for (int y = text.top(); y < text.bottom() && !red; ++y)
            red = shot.pixelColor(x, y).red() > 200 && shot.pixelColor(x, y).green() < 80;
    EXPECT_TRUE(red) << "the marked site is painted red";
}

TEST_F(QuickFormsBarWindowTest, TheMenuShowsTheItemsOfTheSelectedNode) {
    TreeNode* low = bar->Form().FindNodeByKey("low.example", true);
    QTest::mousePress(bar->Tree().viewport(), Qt::RightButton, {}, RectOf(low).center());
    EXPECT_EQ(bar->Tree().Model().Selected(), low);
    QMenu* menu = bar->PopupMenu();
    QStringList shown;
    for (QAction* action : menu->actions())
        if (action->isVisible() && !action->isSeparator())
            shown << action->text();
    EXPECT_EQ(shown, (QStringList{"Goto", "Rename", "Delete", "Print", "Disabled", "Copy to...", "Move to...", "View",
                                  "Tools", "Close"}));
    for (const char* command : {"actGoto", "actRename", "actDelete", "actPrint", "actExpand", "actCollapse",
                                "actResetRating", "actRepairIcon", "actClose"})
        EXPECT_FALSE(bar->findChild<QAction*>(command)->icon().isNull()) << command << " shows its picture";
    EXPECT_TRUE(bar->findChild<QAction*>("actDisabled")->icon().isNull());
    QMenu* copyTo = menu->findChildren<QMenu*>().at(0);
    ASSERT_EQ(copyTo->actions().size(), 1);
    EXPECT_EQ(copyTo->actions()[0]->toolTip(), "Work");
    if (const char* file = std::getenv("OVRA_SCREENSHOT")) {
        bar->Form().MarkCurrentPage("", "high.example", false);
        bar->Tree().Model().Expand(bar->Form().FindNodeByKey("high.example", true));
        bar->Tree().Model().Expand(bar->Form().FindNodeByKey("http://high.example/a|/login", false));
        bar->resize(238, 420);
        menu->adjustSize();
        QPixmap picture(bar->width() + menu->width() - 60, std::max(bar->height(), 120 + menu->height()));
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, bar->grab());
        painter.drawPixmap(bar->width() - 60, 120, menu->grab());
        EXPECT_TRUE(picture.save(file));
    }
}

TEST_F(QuickFormsBarWindowTest, TheMenuAndItsBoxesSpeakTheUsersLanguage) {
    const std::string lang = install.Root().Path() + "inst/Lang/";
    std::filesystem::create_directories(lang);
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir() + "resources/lang"))
        std::filesystem::copy_file(entry.path(), lang + entry.path().filename().string());
    RunCoreStartup();
    RegWriteString("Lang", "German", kSectionCommon);
    QuickFormsBarWindow german;
    german.show();
    EXPECT_EQ(german.Caption("actDelete"), "L\xF6schen");
    german.Form().BuildTree();
    german.Tree().Model().Select(german.Form().FindNodeByKey("low.example", true));
    QStringList shown;
    for (QAction* action : german.PopupMenu()->actions())
        if (action->isVisible())
            shown << action->text();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("L\u00F6schen")));
    EXPECT_TRUE(shown.contains("Kopieren nach..."));
}

// Print: the report goes to a hidden browser window of its own and is shown in the print preview; with
// OVRA_PREVIEW_SCREENSHOT set, the preview is saved there as a picture.
TEST_F(QuickFormsBarWindowTest, PrintShowsTheLoginsReportInThePreview) {
    WriteQuickForms("Home",
                    {{"shop.example", {{"ov_title", "Shop"}, {"f1", "https://shop.example/login|/auth"}}},
                     {"mail.example", {{"ov_title", "Mail"}, {"f1", "https://mail.example|/in"}}}},
                    {{"https://shop.example/login|/auth",
                      {{"ov_title", "Sign in"},
                       {"ov_url", "https://shop.example/login"},
                       {"email.type", "text"},
                       {"email.value", "anna@example.org"},
                       {"pw.type", "password"},
                       {"pw.value", "t0ps3cret"}}},
                     {"https://mail.example|/in",
                      {{"ov_title", "Webmail"},
                       {"ov_url", "https://mail.example/"},
                       {"user.type", "text"},
                       {"user.value", ""},
                       {"pass.type", "password"},
                       {"pass.value", "m4il"}}}},
                    "");
    BrowserHost host;
    host.RegisterAutomationBrowser();
    BrowserWindow& window = host.OpenWindow();
    window.RunNavigation("about:blank");
    bar->Form().SetBrowser(window.Browser());
    bar->Form().BuildTree();
    bar->Tree().Model().Select(bar->Form().FindNodeByKey("shop.example", true));

    std::string shown;
    const auto previous = SetPrintPreviewHandler([&](const std::string& html, const std::string& title) {
        shown = html;
        QtPrintPreview preview(html, title);
        preview.Dialog().resize(720, 560);
        preview.Dialog().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&preview.Dialog()));
        if (const char* file = std::getenv("OVRA_PREVIEW_SCREENSHOT")) {
            EXPECT_TRUE(preview.Dialog().grab().save(file));
        }
        preview.Dialog().close();
    });
    bar->findChild<QAction*>("actPrint")->trigger();
    SetPrintPreviewHandler(previous);

    EXPECT_NE(shown.find("Logins for Home"), std::string::npos);
    EXPECT_NE(shown.find("anna@example.org"), std::string::npos);
    EXPECT_NE(shown.find(">anna<"), std::string::npos) << "an empty login prints the profile's user id";
    EXPECT_EQ(host.Windows(), std::vector<BrowserWindow*>{&window}) << "the report's window is gone";
}

} // namespace
} // namespace ovra::test
