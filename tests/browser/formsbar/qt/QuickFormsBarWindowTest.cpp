// The QuickForms bar's Qt window: its parts by name, the first paint that builds the tree, clicks and the
// expand button reaching the form, the marks drawn in the style of the rules, and the pop-up menu. With
// OVRA_SCREENSHOT set (a file name), the bar with its menu open is saved there as a picture.

#include "browser/formsbar/qt/QuickFormsBarWindow.h"
#include "platform/ui/qt/QtTreeView.h"
#include "tests/browser/formsbar/FormsBarFixture.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTest>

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
    EXPECT_EQ(name->pos(), QPoint(48, 16));
    ASSERT_NE(bar->findChild<QtTreeView*>("Tree"), nullptr);
    EXPECT_EQ(bar->Tree().model()->rowCount({}), 3);
    EXPECT_EQ(bar->Tree().y(), 57);
    EXPECT_TRUE(bar->TreeOnScreen());
    bar->hide();
    EXPECT_FALSE(bar->TreeOnScreen());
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

} // namespace
} // namespace ovra::test
