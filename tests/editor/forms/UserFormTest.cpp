// The profile-name dialog: Enter and Escape, the trimmed name, the name shown for a rename, closing it.

#include "editor/forms/TUserForm.h"
#include "tests/editor/forms/FormFixture.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace ovra {
namespace {

// One run of the dialog: ShowUserForm's answer and the name variable after the call, which
// ShowUserForm writes back into, as the cases below expect.
struct DialogRun {
    int result;
    std::string name;
    QString shown; // what the edit held when the dialog opened
};

// Opens the dialog, lets `act` work on it, and returns what ShowUserForm answered.
DialogRun Show(UserFormMode mode, std::string name, const std::function<void(TUserForm&)>& act) {
    DialogRun run{};
    // The zero-delay timer fires once the event loop turns, which happens inside ShowUserForm
    // while the dialog is up; a failing ASSERT_NE returns only from this lambda.
    QTimer::singleShot(0, [&] {
        TUserForm* dialog = UserForm();
        ASSERT_NE(dialog, nullptr);
        // Read before act runs, so it records what ShowUserForm put in the edit, not what act
        // types.
        run.shown = dialog->NameEdit()->text();
        act(*dialog);
    });
    run.result = ShowUserForm(nullptr, mode, "New profile", name);
    run.name = name;
    return run;
}

TEST(UserFormTest, KeysAndTheNameHandedBack) {
    test::FormInstall install;
    const auto type = [](const char* text, int key) {
        return [text, key](TUserForm& dialog) {
            dialog.NameEdit()->setText(text);
            test::PressKey(dialog.NameEdit(), key);
        };
    };
    // Result 1 follows Return or Enter and 2 follows Escape or a close; Escape still hands back
    // the typed name, a close leaves the name passed in ("Old"), and blanks trim to an empty name.
    const struct {
        const char* what;
        UserFormMode mode;
        std::function<void(TUserForm&)> act;
        int result;
        const char* name;
    } cases[] = {
        {"Enter", UserFormMode::New, type("  Home  ", Qt::Key_Return), 1, "Home"},
        {"Escape", UserFormMode::Copy, type("Work", Qt::Key_Escape), 2, "Work"},
        {"blanks only", UserFormMode::New, type("   ", Qt::Key_Enter), 1, ""},
        {"closed", UserFormMode::Rename, [](TUserForm& dialog) { dialog.close(); }, 2, "Old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DialogRun run = Show(c.mode, "Old", c.act);
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(run.name, c.name);
        EXPECT_EQ(run.shown, c.mode == UserFormMode::Rename ? "Old" : "") << "only a rename shows the name";
        // UserForm() is null after every run, so no dialog outlives ShowUserForm.
        EXPECT_EQ(UserForm(), nullptr);
    }
}

TEST(UserFormTest, ItsTextsFollowTheLanguage) {
    test::FormInstall install;
    // With German chosen the label is translated while the title stays the caption ShowUserForm
    // was given; reject() answers 2 like Escape.
    RegWriteString("Lang", "German", kSectionCommon);
    const DialogRun run = Show(UserFormMode::New, "", [](TUserForm& dialog) {
        EXPECT_EQ(dialog.findChild<QLabel*>("cProfileName")->text(), "Profilnamen eingeben");
        EXPECT_EQ(dialog.windowTitle(), "New profile");
        dialog.reject();
    });
    EXPECT_EQ(run.result, 2);
}

} // namespace
} // namespace ovra
