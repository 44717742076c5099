// The Qt toolbar control and pop-up menus: buttons report their command or drop down by their style (split
// buttons through their own arrow), tool tips are asked for when shown and stay plain text, the sizes the
// toolbar reports fit its buttons, and menus carry their items' state and bitmaps and open under a button.

#include "platform/ui/qt/QtToolbar.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/qt/ImageListRegistry.h"
#include "platform/ui/qt/QtPopupMenu.h"
#include "platform/ui/qt/QtUi.h"
#include "platform/window/Window.h"
#include "platform/window/qt/WidgetWindow.h"
#include "tests/fixtures/TempRoot.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMenu>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

namespace ovra {
namespace {

// Builds a toolbar control inside a Qt widget tied to a window handle, with four buttons whose
// events are written to log.
class QtToolbarTest : public ::testing::Test {
protected:
    QtToolbarTest() {
        InstallQtToolbars();
        ImageList images;
        // Three solid 18x18 images, red, green and blue, so image index 2 shows as blue.
        for (const QColor color : {Qt::red, Qt::green, Qt::blue}) {
            QPixmap image(18, 18);
            image.fill(color);
            images.push_back(image);
        }
        RegisterImageList("test18", images);
        new QHBoxLayout(&m_parent);
        // Tying m_parent to the handle lets the control made under m_parentWnd get m_parent as its
        // widget parent.
        AttachWidget(m_parentWnd, &m_parent);
        m_control = CreateToolbarControl(m_parentWnd, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
        m_control->SetImageList("test18");
        m_control->SetBitmapSize(18, 18);
        // AddString answers the string's index, and button 100 uses it as its text, so it shows
        // "Main".
        const int32_t name = m_control->AddString("Main");
        // Button 100 drops down as a whole, then comes a separator, 110 is a split button and 130
        // is plain.
        const ToolbarButton buttons[] = {
            {0, 100, TBSTATE_ENABLED, BTNS_WHOLEDROPDOWN | BTNS_SHOWTEXT | BTNS_AUTOSIZE, name},
            {0, 0, TBSTATE_ENABLED, BTNS_SEP, -1},
            {1, 110, TBSTATE_ENABLED, BTNS_DROPDOWN | BTNS_SHOWTEXT | BTNS_AUTOSIZE, -1},
            {2, 130, TBSTATE_ENABLED, BTNS_SHOWTEXT | BTNS_AUTOSIZE, -1},
        };
        m_control->AddButtons(buttons);
        // With separate arrows, the split button gets an arrow widget of its own; clearing this
        // style makes any click on it drop down.
        m_control->SetExtendedStyle(m_control->GetExtendedStyle() | TBSTYLE_EX_DRAWDDARROWS);
        // Callbacks for commands, drop-downs and tool tip text; only 130 has a tip, and it holds
        // markup.
        m_control->SetEvents({[this](int32_t id) { log.push_back("command " + std::to_string(id)); },
                              [this](int32_t id) { log.push_back("drop " + std::to_string(id)); },
                              [](int32_t id) { return id == 130 ? std::string("<b>Linking</b>") : std::string(); }});
        (void)ShowWindow(m_control->Handle(), SW_SHOW); // child windows are made hidden
        m_parent.resize(600, 40);
        m_parent.show();
        // Layout must run before the tests read sizes and screen rectangles.
        QApplication::processEvents(); // lays the buttons out
    }
    ~QtToolbarTest() override {
        // The control goes before its parent window, and then the factory and menu handler are
        // cleared so that later tests start without them.
        m_control.reset();
        DestroyWindow(m_parentWnd);
        SetToolbarFactory({});
        SetPopupMenuHandler({});
    }

    QtToolbar& Toolbar() { return *m_parent.findChild<QtToolbar*>("ToolbarWindow32"); }

    // A window whose procedure answers 0 to every message.
    static HWND NewWindow() {
        return CreateWindow("BandSite", "", [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    }

    std::vector<std::string> log;
    test::TempRoot m_root;
    // Members are built in declaration order, so this window exists before m_parent and the
    // control.
    HWND m_parentWnd = NewWindow();
    QWidget m_parent;
    std::unique_ptr<ToolbarControl> m_control;
};

TEST_F(QtToolbarTest, TheControlIsAChildWindowInItsParentsWidget) {
    const HWND toolbar = m_control->Handle();
    EXPECT_EQ(GetParent(toolbar), m_parentWnd);
    EXPECT_EQ(GetClassName(toolbar), "ToolbarWindow32");
    EXPECT_EQ(WidgetOfWindow(toolbar), &Toolbar());
    EXPECT_EQ(Toolbar().parentWidget(), &m_parent);
    (void)ShowWindow(toolbar, SW_HIDE);
    EXPECT_FALSE(m_control->IsShown());
    m_control.reset();
    // Resetting the control destroys its window handle.
    EXPECT_FALSE(IsWindow(toolbar));
}

TEST_F(QtToolbarTest, ButtonsCommandOrDropDownByTheirStyle) {
    Toolbar().ButtonWidget(100)->click();
    Toolbar().ButtonWidget(110)->click();
    Toolbar().ArrowWidget(110)->click();
    Toolbar().ButtonWidget(130)->click();
    // The split button's main part gives a command and its arrow drops down; the plain button has
    // no arrow at all.
    EXPECT_EQ(log, (std::vector<std::string>{"drop 100", "command 110", "drop 110", "command 130"}));
    EXPECT_EQ(Toolbar().ArrowWidget(130), nullptr);

    // Without separate arrows a split button drops down on any click.
    m_control->SetExtendedStyle(0);
    log.clear();
    Toolbar().ButtonWidget(110)->click();
    EXPECT_EQ(log, (std::vector<std::string>{"drop 110"}));
}

TEST_F(QtToolbarTest, TextsImagesAndSizes) {
    // The "&&" stays as written in the button text, and image 2 gives the blue icon.
    ASSERT_TRUE(m_control->SetButtonInfo(110, TBIF_TEXT | TBIF_IMAGE, 2, "Home && Work"));
    // An unknown command id is refused.
    EXPECT_FALSE(m_control->SetButtonInfo(999, TBIF_TEXT, 0, "none"));
    EXPECT_EQ(Toolbar().ButtonWidget(100)->text(), "Main");
    EXPECT_EQ(Toolbar().ButtonWidget(110)->text(), "Home && Work");
    EXPECT_EQ(Toolbar().ButtonWidget(110)->icon().pixmap(18, 18).toImage().pixelColor(9, 9), QColor(Qt::blue));

    const UiSize button = m_control->GetButtonSize();
    const UiSize full = m_control->GetMaxSize();
    EXPECT_GE(button.cy, 18);
    // The full height is one button's height, since all buttons share one row.
    EXPECT_EQ(full.cy, button.cy);
    int sum = 0;
    for (const int id : {100, 110, 130})
        sum += m_control->GetScreenRect(id)->right - m_control->GetScreenRect(id)->left;
    // The full width exceeds the three buttons' widths because the separator adds width of its
    // own.
    EXPECT_GT(full.cx, sum); // the separator too
    // The split button's rectangle takes in its arrow.
    const UiRect split = *m_control->GetScreenRect(110);
    // For example, a button 40 wide with an arrow 12 wide has a rectangle 52 wide.
    EXPECT_EQ(split.right - split.left, Toolbar().ButtonWidget(110)->width() + Toolbar().ArrowWidget(110)->width());
    // An unknown id gives an empty result.
    EXPECT_FALSE(m_control->GetScreenRect(999));

    m_control->Show(false);
    EXPECT_FALSE(m_control->IsShown());
}

TEST_F(QtToolbarTest, ToolTipsAreAskedForAndShownAsPlainText) {
    QToolButton* linking = Toolbar().ButtonWidget(130);
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), linking->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(linking, &event);
    // The tip is asked for when the event arrives, then escaped and wrapped in <p>, so its markup
    // shows as text.
    EXPECT_EQ(QToolTip::text(), "<p>&lt;b&gt;Linking&lt;/b&gt;</p>");
}

// Destroying the parent widget deletes the toolbar widget as its Qt child; the control notices and
// drops its window.
TEST_F(QtToolbarTest, ControlLetsGoOfAWidgetItsParentDestroyed) {
    auto parent = std::make_unique<QWidget>();
    new QHBoxLayout(parent.get());
    const HWND parentWnd = NewWindow();
    AttachWidget(parentWnd, parent.get());
    auto control = CreateToolbarControl(parentWnd, {});
    parent.reset();
    EXPECT_FALSE(control->IsShown());
    EXPECT_EQ(control->Window(), nullptr);
    control.reset(); // no second delete
    DestroyWindow(parentWnd);
}

// A 13x13 red bitmap for the plain state and a green one for the checked state.
TEST(QtPopupMenuTest, ItemsCarryStateAndTheBitmapOfTheirState) {
    QPixmap plain(13, 13), check(13, 13);
    plain.fill(Qt::red);
    check.fill(Qt::green);
    RegisterImageList("test13", {plain, check});
    PopupMenu menu;
    menu.bitmapList = "test13";
    menu.Append(1, "Logout", true, true);
    // The first item comes out disabled and checked, so it shows bitmap 1, the green one.
    menu.SetItemBitmaps(0, 0, 1);
    menu.AppendSeparator();
    menu.Append(2, "Tom && Jerry", false, true); // checked, no bitmap: the style's check mark
    menu.Append(3, "Other");
    // Item positions count the separator, so 3 is "Other"; it is unchecked and has no plain
    // bitmap, so it gets no icon.
    menu.SetItemBitmaps(3, kNoBitmap, 1);
    QMenu qmenu;
    FillQtMenu(qmenu, menu);
    const QList<QAction*> actions = qmenu.actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_EQ(actions[0]->icon().pixmap(13, 13).toImage().pixelColor(6, 6), QColor(Qt::green));
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), "Tom && Jerry");
    EXPECT_TRUE(actions[2]->isChecked());
    // Each action carries its item's command id as its data.
    EXPECT_EQ(actions[2]->data().toInt(), 2);
    EXPECT_TRUE(actions[3]->icon().isNull());
    EXPECT_FALSE(actions[3]->isChecked());
}

TEST(QtPopupMenuTest, OpensUnderTheButtonOrAboveItWhenThereIsNoRoom) {
    PopupMenu menu;
    for (int i = 0; i < 5; ++i)
        menu.Append(i, "Item");
    QMenu qmenu;
    FillQtMenu(qmenu, menu);
    // The button is given as left, top, right and bottom, so the menu opens at its left edge, just
    // below it.
    EXPECT_EQ(MenuPosition(qmenu, {10, 20, 60, 44}), QPoint(10, 44));
    const int bottom = QGuiApplication::primaryScreen()->availableGeometry().bottom();
    // Near the bottom of the screen the menu goes above the button, so the menu's bottom edge sits
    // at the button's top.
    EXPECT_EQ(MenuPosition(qmenu, {10, bottom - 30, 60, bottom}), QPoint(10, bottom - 30 - qmenu.sizeHint().height()));
}

} // namespace
} // namespace ovra
