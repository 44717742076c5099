// Filling and unlinking a page from the toolbar: the current profile is loaded first (asking for a locked
// one's password), a refused password fills nothing, and a tool band closed while the password is asked
// for is taken down only once the fill is over.

#include "core/PasswordDialog.h"
#include "platform/dom/Document.h"
#include "platform/dom/Window.h"
#include "platform/host/BrowserHost.h"
#include "tests/browser/toolbar/ToolbarFixture.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

class ToolbarFillTest : public ::testing::Test {
protected:
    ToolbarFillTest() {
        machine.install.WriteProfile("Home", {{"Personal", "FirstName", "Anna"}}, "secret");
        machine.install.Register({"Home"});
        RegWriteString("CurrentProfile", "Home", kSectionCommon);
        const std::string page = machine.install.Root().WriteFile(
            "pages/signup.html", "<form action=/join>First name <input name=first></form>");
        (void)window.Browser()->Navigate("file://" + page, Variant(0), Variant(0), Variant(0), Variant(0));
        host.RunUntilIdle();
        machine.Open().Browser = window.Browser();
    }
    std::string Field() const {
        for (Element* e : window.Page()->GetDocument().All())
            if (const std::string* name = e->FindAttribute("name"); name && *name == "first")
                return e->Value();
        return "(missing)";
    }

    test::ToolbarMachine machine;
    BrowserHost host;
    BrowserWindow& window = host.OpenWindow();
};

TEST_F(ToolbarFillTest, FillButtonLoadsTheLockedProfileAndFills) {
    machine.install.answers.push_back("secret");
    machine.Toolbar().Click(120);
    EXPECT_EQ(machine.install.asked, (std::vector<std::string>{"Home"}));
    EXPECT_EQ(Field(), "Anna");
    // The loaded profile is announced with its password, so the other windows can unlock it too.
    EXPECT_EQ(machine.install.notices.back(), (test::Notice{"Home", "secret"}));
    EXPECT_EQ(machine.ProfileButton().button.image, 3); // the toolbar took the notification
}

TEST_F(ToolbarFillTest, ARefusedPasswordFillsNothing) {
    machine.install.answers.push_back("wrong");
    EXPECT_EQ(ThreadToolBandForm()->FillForm(true, true, ""), 0);
    EXPECT_EQ(Field(), "");
    EXPECT_EQ(machine.install.notices.back(), (test::Notice{"Home", std::string(1, '\0')}));
    EXPECT_TRUE(machine.boxes.Shown().empty()); // the toolbar shows nothing of its own
}

TEST_F(ToolbarFillTest, ClosingTheBandDuringThePasswordPromptWaitsForTheFill) {
    const auto previous =
        SetPasswordDialogHandler([this](NativeWindow*, std::string_view, std::string& password, PasswordEntry) {
            ReleaseToolBandForm(machine.form); // the browser closes the tool band while the dialog runs its loop
            EXPECT_NE(ThreadProfile(), nullptr);
            password = "secret";
            return true;
        });
    machine.Toolbar().Click(120);
    SetPasswordDialogHandler(previous);
    EXPECT_EQ(Field(), "Anna");
    EXPECT_EQ(ThreadToolBandForm(), nullptr);
    EXPECT_EQ(ThreadProfile(), nullptr); // taken down once the fill was over
}

TEST_F(ToolbarFillTest, UnlinkAllFieldsRefillsByLabels) {
    PwdCache().Set("Home", "secret");
    machine.OpenMenu(120, 310);
    EXPECT_EQ(Field(), "Anna");
}

} // namespace
} // namespace ovra
