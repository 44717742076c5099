// The toolbar's buttons and menus as the user sees them: the profile button's text and image by the lock
// state, the three drop-down menus opened under their buttons (no profiles; a locked profile not yet
// unlocked; an unlocked one; the Auto Fill check mark), and the choices made in them.

#include "browser/formsbar/TVBandFormsForm.h"
#include "browser/server/OvraClassIds.h"
#include "browser/windowlist/BrowserBandList.h"
#include "platform/shell/StartProcess.h"
#include "tests/browser/toolbar/ToolbarFixture.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

using test::ToolbarMachine;

// One menu item as the test compares it: id (0 for a separator), text, grayed, checked, the two bitmaps.
struct Row {
    int32_t id;
    std::string text;
    bool grayed = false;
    bool checked = false;
    int32_t unchecked = kNoBitmap;
    int32_t checkedBitmap = kNoBitmap;
    bool operator==(const Row&) const = default;
};

std::vector<Row> RowsOf(const PopupMenu& menu) {
    std::vector<Row> rows;
    for (const MenuItem& item : menu.items)
        rows.push_back(item.separator ? Row{0, ""}
                                      : Row{item.id, item.text, item.grayed, item.checked, item.bitmapUnchecked,
                                            item.bitmapChecked});
    return rows;
}

void PrintTo(const Row& row, std::ostream* out) {
    *out << "{" << row.id << ", \"" << row.text << "\", " << row.grayed << ", " << row.checked << ", " << row.unchecked
         << ", " << row.checkedBitmap << "}";
}

class ToolbarMenusTest : public ::testing::Test {
protected:
    ToolbarMachine machine;
};

TEST_F(ToolbarMenusTest, MainMenuOpensUnderTheButtonOnAnyClick) {
    machine.Open();
    const PopupMenu menu = machine.OpenMenu(100);
    const std::vector<Row> expected{
        {200, "Help", false, false, 0, 0},
        {0, ""},
        {210, "Home Page", false, false, 1, 1},
        {220, "E-Mail", false, false, 2, 2},
        {0, ""},
        {230, "Password Generator", false, false, 3, 3},
        {0, ""},
        {240, "Options", false, false, 4, 4},
        {250, "About...", false, false, 5, 5},
        {0, ""},
        {260, "Close", false, false, 6, 6},
    };
    EXPECT_EQ(RowsOf(menu), expected);
    EXPECT_EQ(menu.bitmapList, "OVRA13");
    // The menu keeps the button clear: it opens at the button's left and bottom edges.
    EXPECT_EQ(machine.menus.Shown().back().exclude, *machine.Toolbar().GetScreenRect(100));
    EXPECT_GT(machine.Toolbar().GetScreenRect(100)->bottom, 0);
}

TEST_F(ToolbarMenusTest, WithoutProfilesTheProfileButtonStartsTheEditor) {
    RegWriteString("ProfilesExe", machine.install.Root().Path() + "missing/Profiles", kSectionCommon);
    machine.Open();
    EXPECT_EQ(machine.ProfileButton().text, "Profiles");
    EXPECT_EQ(machine.ProfileButton().button.image, 1);
    EXPECT_EQ(RowsOf(machine.OpenMenu(110)), (std::vector<Row>{{270, "Profiles Editor"}}));

    // Both the button and the menu item start the editor: here a program that is missing, so the start
    // fails with the system's error box.
    machine.Toolbar().Click(110);
    machine.OpenMenu(110, 270);
    ASSERT_EQ(machine.boxes.Shown().size(), 2u);
    EXPECT_NE(machine.boxes.Shown()[1].text.find("No such file"), std::string::npos);
}

TEST_F(ToolbarMenusTest, ProfileButtonAndMenuFollowTheLockState) {
    auto& install = machine.install;
    install.WriteProfile("Home", {{"Personal", "FirstName", "Anna"}}, "secret");
    install.WriteProfile("Work & Play", {{"Personal", "FirstName", "Bob"}});
    install.Register({"Home", "Work & Play"});
    RegWriteString("CurrentProfile", "Home", kSectionCommon);

    // Locked and its password not given in this process: nothing is loaded and nobody is asked.
    TToolBandForm& form = machine.Open();
    EXPECT_TRUE(install.asked.empty());
    EXPECT_FALSE(install.Profile().FLoaded());
    EXPECT_EQ(machine.ProfileButton().text, "Home");
    EXPECT_EQ(machine.ProfileButton().button.image, 2);
    const std::vector<Row> locked{
        {280, "Logout", true, true, 8, 9},
        {0, ""},
        {1000, "Home", false, true, kNoBitmap, 10},
        {1001, "Work && Play", false, false, kNoBitmap, 10},
    };
    EXPECT_EQ(RowsOf(machine.OpenMenu(110)), locked);

    // Unlocked by a fill: "Logout" names the profile, the button shows the open lock.
    install.answers.push_back("secret");
    EXPECT_EQ(form.FillForm(false, true, ""), 0);
    EXPECT_TRUE(install.Profile().FLoaded());
    form.UpdateProfileButton();
    EXPECT_EQ(machine.ProfileButton().button.image, 3);
    EXPECT_EQ(RowsOf(machine.OpenMenu(110))[0], (Row{280, "Logout - Home", false, false, 8, 9}));

    // The profile not locked: image 1, its name shown as it is.
    RegWriteString("CurrentProfile", "Work & Play", kSectionCommon);
    form.UpdateProfileButton();
    EXPECT_EQ(machine.ProfileButton().text, "Work && Play");
    EXPECT_EQ(machine.ProfileButton().button.image, 1);
}

TEST_F(ToolbarMenusTest, TheOnlyProfileBecomesCurrentAndTheButtonShowsIt) {
    machine.install.WriteProfile("Solo", {{"Personal", "FirstName", "Anna"}});
    machine.install.Register({"Solo"});
    machine.Open();
    EXPECT_EQ(RegReadString("CurrentProfile", kSectionCommon), "Solo");
    EXPECT_EQ(machine.ProfileButton().text, "Solo"); // not the name that was current before the list was read
}

TEST_F(ToolbarMenusTest, ChoosingAProfileMakesItCurrentAndLoadsIt) {
    auto& install = machine.install;
    install.WriteProfile("Home", {{"Personal", "FirstName", "Anna"}});
    install.WriteProfile("Work", {{"Personal", "FirstName", "Bob"}});
    install.Register({"Home", "Work"});
    RegWriteString("CurrentProfile", "Home", kSectionCommon);
    machine.Open();

    machine.OpenMenu(110, 1001);
    EXPECT_EQ(RegReadString("CurrentProfile", kSectionCommon), "Work");
    EXPECT_EQ(install.Profile().FName(), "Work");
    EXPECT_TRUE(install.Profile().FLoaded());
    EXPECT_EQ(install.notices.back(), (test::Notice{"Work", ""}));

    // An id past the list (a menu built from a longer list) chooses nothing.
    const size_t notices = install.notices.size();
    ToolbarCommand(1002);
    ToolbarCommand(1000 + 0x10000); // only the low word counts: profile 0
    EXPECT_EQ(RegReadString("CurrentProfile", kSectionCommon), "Home");
    EXPECT_EQ(install.notices.size(), notices + 1);
}

TEST_F(ToolbarMenusTest, AutoFillTogglesBetweenZeroAndOne) {
    machine.Open();
    const struct {
        std::optional<int32_t> stored;
        bool checked;
        int32_t after;
    } cases[] = {{std::nullopt, false, 1}, {0, false, 1}, {1, true, 0}, {5, false, 1}};
    for (const auto& c : cases) {
        if (c.stored)
            RegWriteInteger("AutoFill", *c.stored, kSectionCommon);
        const std::vector<Row> rows = RowsOf(machine.OpenMenu(120, 300));
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0], (Row{300, "Auto Fill Forms", false, c.checked, kNoBitmap, 10}));
        EXPECT_EQ(rows[1], (Row{310, "Unlink all fields", false, false, 11, 11}));
        EXPECT_EQ(RegReadInteger("AutoFill", kSectionCommon), c.after);
        EXPECT_EQ(RowsOf(machine.OpenMenu(120))[0].checked, c.after == 1);
    }
}

TEST_F(ToolbarMenusTest, ToolTipsAreAskedForWhenShown) {
    machine.Open();
    const ScriptedToolbar& toolbar = machine.Toolbar();
    EXPECT_EQ(toolbar.ToolTip(100), "OvraScribe");
    EXPECT_EQ(toolbar.ToolTip(110), "Profiles");
    EXPECT_EQ(toolbar.ToolTip(120), "Fill Form");
    EXPECT_EQ(toolbar.ToolTip(130), "Linking");
    EXPECT_EQ(toolbar.ToolTip(140), "Quick Forms");
    EXPECT_EQ(toolbar.ToolTip(999), "");
}

TEST_F(ToolbarMenusTest, CommandsOfTheMainMenu) {
    machine.Open();
    RegWriteString("Options", machine.install.Root().Path() + "opt/Options", kSectionCommon);
    SetDocumentOpener(machine.install.Root().Path() + "no-opener");
    const std::string home = "https://www.ovrascribe.example/";
    const auto& browser = *machine.recorder;

    machine.Toolbar().Click(100); // a whole drop-down button: no command of its own
    EXPECT_TRUE(browser.navigated.empty());
    ToolbarCommand(100);
    machine.OpenMenu(100, 200);
    machine.OpenMenu(100, 210);
    EXPECT_EQ(browser.navigated, (std::vector<std::string>{home, home + "manual.php", home}));

    machine.OpenMenu(100, 230);
    machine.OpenMenu(100, 250);
    EXPECT_EQ(machine.passGenShown.size(), 1u);
    EXPECT_EQ(machine.aboutShown.size(), 1u);

    // Mail and options go to the shell; here neither can start, and each says so.
    machine.OpenMenu(100, 220);
    machine.OpenMenu(100, 240);
    EXPECT_EQ(machine.boxes.Shown().size(), 2u);

    machine.OpenMenu(100, 260);
    EXPECT_EQ(browser.bars, (std::vector<std::string>{GuidToString(CLASS_ToolBand) + " hide"}));
    SetDocumentOpener("xdg-open");
}

TEST_F(ToolbarMenusTest, BarButtonsShowTheirBarOrHideItWhenShown) {
    TToolBandForm& form = machine.Open();
    IUnknown* browser = machine.recorder->Identity();
    BrowserBandList::Get().SetToolBandForm(browser, &form);
    test::FakeBarView view;
    auto bar = std::make_unique<TVBandFormsForm>(view);
    BrowserBandList::Get().SetFormsForm(browser, bar.get());
    const std::string links = GuidToString(CLSID_LinkingBar);
    const std::string forms = GuidToString(CLSID_QuickFormsBar);

    machine.Toolbar().Click(130); // no Linking bar: shown
    machine.Toolbar().Click(140); // a QuickForms bar that is not shown: shown
    bar->BandVisible = true;
    machine.Toolbar().Click(140);
    // The bar closed and freed its form: the toolbar keeps no copy of it, and shows the bar again.
    BrowserBandList::Get().SetFormsForm(browser, nullptr);
    bar.reset();
    machine.Toolbar().Click(140);
    EXPECT_EQ(machine.recorder->bars,
              (std::vector<std::string>{links + " show", forms + " show", forms + " hide", forms + " show"}));
    EXPECT_EQ(form.FormsForm, nullptr);
    BrowserBandList::Get().SetToolBandForm(browser, nullptr);
}

TEST_F(ToolbarMenusTest, LogoutTellsEveryWindow) {
    auto& install = machine.install;
    install.WriteProfile("Home", {{"Personal", "FirstName", "Anna"}}, "secret");
    install.Register({"Home"});
    RegWriteString("CurrentProfile", "Home", kSectionCommon);
    PwdCache().Set("Home", "secret");
    machine.Open();
    ASSERT_TRUE(install.Profile().FLoaded());
    machine.OpenMenu(110, 280);
    EXPECT_EQ(install.notices.back(), (test::Notice{"Home", std::string(1, '\0')}));
}

TEST_F(ToolbarMenusTest, CommandsWithoutAToolbarFormDoNothing) {
    ToolbarCommand(300);
    ToolbarCommand(120);
    EXPECT_EQ(RegReadInteger("AutoFill", kSectionCommon), 0);
    NMTOOLBAR dropDown;
    dropDown.hdr = {machine.toolbarWnd, 1, TBN_DROPDOWN};
    dropDown.iItem = 100;
    ToolbarNotify(&dropDown.hdr);
    EXPECT_TRUE(machine.menus.Shown().empty());
}

} // namespace
} // namespace ovra
