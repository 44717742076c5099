// The toolbar's answers to the product's notifications - profile changes (1003) while the toolbar is shown
// and while it is hidden, passwords that reach the cache only once proved, logout, language and colour
// changes - and the filter on the system's setting changes.

#include "browser/toolbar/ToolbarNotifications.h"
#include "engine/PageFillState.h"
#include "tests/browser/toolbar/ToolbarFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ovra {
namespace {

using test::ToolbarMachine;

class ToolbarNotificationsTest : public ::testing::Test {
protected:
    // Sends a notification to the toolbar window as the product's windows do.
    void Send(uintptr_t code, std::string_view s1 = "", std::string_view s2 = "") {
        const TNotifyRecord record = MakeNotifyRecord(0, 0, s1, s2);
        COPYDATASTRUCT data;
        data.dwData = code;
        data.cbData = sizeof(record);
        data.lpData = &record;
        ASSERT_TRUE(
            SendMessage(machine.toolbarWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SendFlags::ProductOnly)
                .Delivered());
    }

    ToolbarNotificationsTest() {
        install.WriteProfile("Home", {{"Personal", "FirstName", "Anna"}}, "secret");
        install.WriteProfile("Work", {{"Personal", "FirstName", "Bob"}});
        install.Register({"Home", "Work"});
    }

    ToolbarMachine machine;
    test::ProfileInstall& install = machine.install;
};

TEST_F(ToolbarNotificationsTest, LockedProfileIsLoadedOnlyWhereItMayAsk) {
    RegWriteString("CurrentProfile", "Home", kSectionCommon);
    machine.Open();
    ASSERT_FALSE(install.Profile().FLoaded());

    // Hidden: the window's profile is cleared under the current name and nobody is asked.
    (void)ShowWindow(machine.toolbarWnd, SW_HIDE);
    Send(cdProfileChanged, "Home", "");
    EXPECT_TRUE(install.asked.empty());
    EXPECT_EQ(install.Profile().FName(), "Home");
    EXPECT_FALSE(install.Profile().FLoaded());
    EXPECT_EQ(machine.ProfileButton().button.image, 2);

    // Shown: the toolbar asks and loads.
    (void)ShowWindow(machine.toolbarWnd, SW_SHOW);
    install.answers.push_back("secret");
    Send(cdProfileChanged, "Home", "");
    EXPECT_EQ(install.asked, (std::vector<std::string>{"Home"}));
    EXPECT_TRUE(install.Profile().FLoaded());
    EXPECT_EQ(machine.ProfileButton().button.image, 3);
}

TEST_F(ToolbarNotificationsTest, APasswordIsCachedOnlyOnceProved) {
    RegWriteString("CurrentProfile", "Home", kSectionCommon);
    machine.Open();
    (void)ShowWindow(machine.toolbarWnd, SW_HIDE);

    Send(cdProfileChanged, "Home", "guess");
    EXPECT_FALSE(PwdCache().Lookup("Home"));
    EXPECT_FALSE(install.Profile().FLoaded());

    // The right one opens the profile even in a hidden window, which never asks.
    Send(cdProfileChanged, "Home", "secret");
    EXPECT_EQ(PwdCache().Lookup("Home"), "secret");
    EXPECT_TRUE(install.Profile().FLoaded());
    EXPECT_TRUE(install.asked.empty());
}

TEST_F(ToolbarNotificationsTest, ChangeOfAnotherProfileLeavesTheWindowsOwn) {
    RegWriteString("CurrentProfile", "Work", kSectionCommon);
    TToolBandForm& form = machine.Open();
    ASSERT_TRUE(install.Profile().FLoaded());
    install.WriteProfile("Extra", {{"Personal", "FirstName", "Eve"}});
    install.Register({"Extra"});
    install.WriteProfile("Work", {{"Personal", "FirstName", "Robert"}}); // a reload would show it
    Send(cdProfileChanged, "Extra", "");
    EXPECT_EQ(install.Profile().Getvalue("FirstName", 0), "Bob");
    // Only the button follows: the profiles menu lists the new profile.
    EXPECT_EQ(form.Profiles, (std::vector<std::string>{"Extra", "Home", "Work"}));

    // Once another profile is current, any change makes the window take it up.
    RegWriteString("CurrentProfile", "Home", kSectionCommon);
    Send(cdProfileChanged, "Extra", "");
    EXPECT_EQ(install.Profile().FName(), "Home");
}

TEST_F(ToolbarNotificationsTest, LogoutDropsPasswordAndProfile) {
    RegWriteString("CurrentProfile", "Home", kSectionCommon);
    PwdCache().Set("Home", "secret");
    machine.Open();
    ASSERT_TRUE(install.Profile().FLoaded());
    Send(cdProfileChanged, "Home", std::string(1, '\0'));
    EXPECT_FALSE(PwdCache().Lookup("Home"));
    EXPECT_FALSE(install.Profile().FLoaded());
    EXPECT_EQ(machine.ProfileButton().button.image, 2);
}

TEST_F(ToolbarNotificationsTest, ARecordOfTheWrongSizeIsIgnored) {
    RegWriteString("CurrentProfile", "Work", kSectionCommon);
    machine.Open();
    RegWriteString("CurrentProfile", "Home", kSectionCommon);
    const char shortRecord[8] = {};
    COPYDATASTRUCT data;
    data.dwData = cdProfileChanged;
    data.cbData = sizeof(shortRecord);
    data.lpData = shortRecord;
    (void)SendMessage(machine.toolbarWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_EQ(install.Profile().FName(), "Work");
    EXPECT_EQ(machine.ProfileButton().text, "Work") << "not even the button follows a message no product window sent";
}

TEST_F(ToolbarNotificationsTest, LanguageAndColourChanges) {
    // A language folder whose German toolbar texts differ from the English ones.
    const std::filesystem::path lang = install.Root().Path() + "inst/Lang";
    std::filesystem::create_directories(lang);
    for (const auto& entry : std::filesystem::directory_iterator(test::SourceDir() + "resources/lang"))
        std::filesystem::copy_file(entry.path(), lang / entry.path().filename());
    RunCoreStartup();
    machine.Open();
    const std::string english = machine.Toolbar().Find(120)->text;
    EXPECT_EQ(english, "Fill Form");
    RegWriteString("Lang", "German", kSectionCommon);
    Send(cdLanguageChanged);
    EXPECT_NE(machine.Toolbar().Find(120)->text, english);
    EXPECT_NE(machine.Toolbar().ToolTip(110), "Profiles");

    RegWriteInteger("Filled Field", 0x0000FF, kSectionColor);
    Send(cdColorsChanged);
    EXPECT_EQ(FilledFieldColor(), "#FF0000");
}

TEST(ToolbarSettingChangeTest, OnlyPartsOfTheBrowsersKeyAreHeldBackFromTheControl) {
    test::ToolbarMachine machine;
    std::vector<std::string> reached; // what the toolbar control's own procedure got
    const WindowProc control = SetWindowProc(machine.toolbarWnd, [&](HWND wnd, UINT msg, WPARAM w, LPARAM l) {
        if (msg == WM_SETTINGCHANGE)
            reached.emplace_back(l ? reinterpret_cast<const char*>(l) : "(none)");
        return ToolbarControlProc(wnd, msg, w, l);
    });
    machine.Open();
    const struct {
        const char* text;
        bool heldBack;
    } cases[] = {
        {"Software\\Microsoft\\Internet Explorer\\", true},
        {"Software\\Microsoft\\Internet Explorer", true}, // without its final backslash
        {"Internet Explorer", true},
        {"Microsoft", true},
        {"Software\\Microsoft\\Internet Explorer\\Toolbar", false}, // a key below it
        {"software\\microsoft\\internet explorer\\", false},        // the text is compared as it is
        {"Policy", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        reached.clear();
        (void)SendMessage(machine.toolbarWnd, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(c.text));
        EXPECT_EQ(reached.empty(), c.heldBack) << (c.text ? c.text : "(none)");
    }
    ReleaseToolBandForm(machine.form);
    (void)SetWindowProc(machine.toolbarWnd, control);
}

} // namespace
} // namespace ovra
