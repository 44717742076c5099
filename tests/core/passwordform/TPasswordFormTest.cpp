// The password dialog as the user meets it: Enter and Escape, the retype row and its mismatch message, text
// kept as the same bytes, characters a password cannot hold, and a language change while it is open.

#include "core/passwordform/TPasswordForm.h"
#include "core/NotifyRecord.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/FakeMessageBoxes.h"
#include "platform/window/Window.h"
#include "tests/fixtures/LangInstall.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <vector>

namespace ovra {
namespace {

// A missing child is recorded as a test failure rather than an abort, and the caller then gets
// null.
template <typename T> T* Child(QWidget* form, const char* name) {
    T* child = form->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Sends only a key press with no release: typing keys carry their character in text, while control
// keys such as Return leave it empty.
void Press(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
}

// One key press per character, as a keyboard or an input method delivers them (a character outside the
// Basic Multilingual Plane comes whole).
void Type(QWidget* target, const QString& text) {
    // toUcs4 yields whole code points, so a surrogate pair becomes a single press with key code 0.
    for (const char32_t c : text.toUcs4())
        Press(target, 0, QString::fromUcs4(&c, 1));
}

// Each test gets a language install and a message-box collector, so the dialogs record their boxes
// instead of showing them.
class TPasswordFormTest : public ::testing::Test {
protected:
    test::LangInstall m_install;
    FakeMessageBoxes m_boxes;
};

TEST_F(TPasswordFormTest, EnterWithOneRowClosesWithOkAndKeepsTheTypedBytes) {
    // A single entry shows only the first row, and the title puts the profile name before the
    // localised caption.
    TPasswordForm form(nullptr, "Home", PasswordEntry::Single);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Home - Enter password");
    EXPECT_FALSE(Child<QLineEdit>(&form, "ePassword2")->isVisible());
    EXPECT_EQ(form.height(), 173);
    EXPECT_FALSE(Child<QLabel>(&form, "Image")->pixmap().isNull()) << "the banner's picture, with no other form made";
    auto* edit = Child<QLineEdit>(&form, "ePassword1");
    Type(edit, QString::fromUtf8("pä€ss"));
    Press(edit, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    // Password holds Windows-1252 bytes: ä is 0xE4 and € is 0x80, so five typed characters give
    // five bytes.
    EXPECT_EQ(form.Password(), "p\xE4\x80ss");
}

TEST_F(TPasswordFormTest, WithRetypeEnterWalksOnAndAMismatchKeepsTheDialogOpen) {
    TPasswordForm form(nullptr, "Home", PasswordEntry::Retype);
    form.show();
    // The form is made the active window because focus is only given within the active window.
    QApplication::setActiveWindow(&form);
    auto* first = Child<QLineEdit>(&form, "ePassword1");
    auto* second = Child<QLineEdit>(&form, "ePassword2");
    first->setFocus();
    Type(first, "abc");
    // Return in the first row moves focus to the second row, and Return there moves it to OK;
    // neither closes the dialog.
    Press(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    Type(second, "abd");
    Press(second, Qt::Key_Return);
    EXPECT_TRUE(Child<QPushButton>(&form, "btnOk")->hasFocus());
    EXPECT_TRUE(form.isVisible()) << "Enter in the second row does not close";

    // With rows that differ, OK shows a warning under the dialog's caption and leaves the dialog
    // open.
    Child<QPushButton>(&form, "btnOk")->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "Incorrect password !");
    EXPECT_EQ(m_boxes.Shown()[0].caption, "Home - Enter password");
    EXPECT_EQ(m_boxes.Shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(first->text(), "abc") << "both entries stay as typed";

    // Once the rows match, OK accepts.
    second->setText("abc");
    Child<QPushButton>(&form, "btnOk")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Password(), "abc");
}

// A character without a Windows-1252 byte cannot be part of a password (the cipher keys on those bytes). It is
// named the moment it is typed, stays in the entry with everything typed after it, and OK refuses the entry:
// "пароль1" never becomes the password "1".
TEST_F(TPasswordFormTest, ACharacterAPasswordCannotHoldIsNamedAtOnceAndNeverShortensThePassword) {
    struct Script {
        const char* name;
        const char* typed;
        int firstRefused; // characters typed before the first one refused
    };
    const Script scripts[] = {
        {"Cyrillic", "пароль1", 0}, {"Greek", "1κωδικός", 1}, {"CJK", "ab密码1", 2}, {"emoji", "pass🔑1", 4}};
    const std::string refusal = "This character cannot be part of a profile password.";
    // Every script is tried in both modes; in retype mode each row names its refusal once, so the
    // boxes equal the rows.
    for (const PasswordEntry entry : {PasswordEntry::Single, PasswordEntry::Retype}) {
        for (const Script& script : scripts) {
            SCOPED_TRACE(std::string(script.name) + (entry == PasswordEntry::Retype ? ", retyped" : ""));
            FakeMessageBoxes boxes;
            TPasswordForm form(nullptr, "Home", entry);
            form.show();
            const QString typed = QString::fromUtf8(script.typed);
            const QList<uint> characters = typed.toUcs4();
            std::vector<QLineEdit*> rows = {Child<QLineEdit>(&form, "ePassword1")};
            if (entry == PasswordEntry::Retype)
                rows.push_back(Child<QLineEdit>(&form, "ePassword2"));
            for (QLineEdit* row : rows) {
                // The count is taken before each row, so each row's refusal is measured on its
                // own.
                const size_t before = boxes.Shown().size();
                for (int i = 0; i < characters.size(); ++i) {
                    const char32_t c = characters[i];
                    Type(row, QString::fromUcs4(&c, 1));
                    // For Greek, i=0 is "1" and shows no box; from i=1 on, the total stays one
                    // more than before.
                    EXPECT_EQ(boxes.Shown().size(), before + (i >= script.firstRefused ? 1 : 0))
                        << "after " << i + 1 << " characters: named once, the moment it is typed";
                }
                EXPECT_EQ(row->text(), typed) << "nothing typed is dropped";
            }
            ASSERT_EQ(boxes.Shown().size(), rows.size());
            EXPECT_EQ(boxes.Shown()[0].text, refusal);
            EXPECT_EQ(boxes.Shown()[0].caption, "Home - Enter password");
            EXPECT_EQ(boxes.Shown()[0].icon, MsgIcon::Warning);

            // OK adds one more refusal box and leaves Password empty.
            Child<QPushButton>(&form, "btnOk")->click();
            EXPECT_TRUE(form.isVisible()) << "OK refuses the entry";
            ASSERT_EQ(boxes.Shown().size(), rows.size() + 1);
            EXPECT_EQ(boxes.Shown().back().text, refusal);
            EXPECT_EQ(form.Password(), "");
        }
    }
}

TEST_F(TPasswordFormTest, ARefusedEntryIsNeverAnsweredAndTheUserCanTypeItAnew) {
    // InstallPasswordDialog ties ShowPasswordDialog to this form. The zero-time timer fires once
    // the modal loop runs, so activeModalWidget is the dialog.
    InstallPasswordDialog();
    QTimer::singleShot(0, [] {
        auto* form = QApplication::activeModalWidget();
        ASSERT_NE(form, nullptr);
        auto* edit = Child<QLineEdit>(form, "ePassword1");
        // The Cyrillic entry is named once as it is typed and again at Enter, which gives the two
        // boxes counted below.
        Type(edit, QString::fromUtf8("пароль1"));
        Press(edit, Qt::Key_Return);
        EXPECT_TRUE(form->isVisible()) << "Enter is refused like OK";
        edit->clear();
        Type(edit, QString::fromUtf8("parol€1"));
        Press(edit, Qt::Key_Return);
    });
    std::string password;
    EXPECT_TRUE(ShowPasswordDialog(nullptr, "Home", password, PasswordEntry::Single));
    // The literal is split because "\x80" followed by "1" would be read as the single escape
    // \x801.
    EXPECT_EQ(password, "parol\x80"
                        "1");
    EXPECT_EQ(m_boxes.Shown().size(), 2u) << "named as typed and at Enter";
    // Resets the handler installed above so later tests do not reach this dialog.
    SetPasswordDialogHandler({});
}

TEST_F(TPasswordFormTest, AnotherScreenDensityLaysTheFormOutAgain) {
    // A desktop that reports 120 logical dots per inch across, with classic system colours.
    class LargeFonts final : public Desktop {
    public:
        ColorValue SystemColor(int index) const override { return ClassicSysColor(index); }
        int LogicalDpiX() const override { return 120; }
    };
    // The form takes its layout from the desktop in force when it is built, so the previous
    // desktop is put back right after.
    const auto previous = SetDesktop(std::make_shared<LargeFonts>());
    TPasswordForm form(nullptr, "Home", PasswordEntry::Single);
    SetDesktop(previous);
    const int labelWidth = Child<QLabel>(&form, "cPassword1")->width();
    EXPECT_EQ(form.width(), 500) << "the design grows with the density";
    EXPECT_EQ(form.height(), 194) << "60 pixels less in all without the retype row";
    EXPECT_EQ(Child<QLabel>(&form, "cPassword1")->x(), 15);
    // The edit starts 50 pixels past the label's width and has that margin taken off on both
    // sides, so it sits centred.
    EXPECT_EQ(Child<QLineEdit>(&form, "ePassword1")->x(), labelWidth + 50);
    EXPECT_EQ(Child<QLineEdit>(&form, "ePassword1")->width(), 500 - 2 * (labelWidth + 50));
    EXPECT_EQ(Child<QPushButton>(&form, "btnOk")->x(), 139);
}

TEST_F(TPasswordFormTest, ShowPasswordDialogAnswersOkOrCancel) {
    InstallPasswordDialog();
    struct Case {
        int key;
        bool accepted;
        std::string password;
    };
    // Return accepts and sets the password to what was typed, while Escape rejects and leaves it
    // empty.
    for (const Case& c : {Case{Qt::Key_Return, true, "secret"}, Case{Qt::Key_Escape, false, ""}}) {
        QTimer::singleShot(0, [&] {
            auto* form = QApplication::activeModalWidget();
            ASSERT_NE(form, nullptr);
            auto* edit = Child<QLineEdit>(form, "ePassword1");
            Type(edit, "secret");
            Press(edit, c.key);
        });
        // The password starts non-empty to show that a cancel overwrites it.
        std::string password = "incoming";
        EXPECT_EQ(ShowPasswordDialog(nullptr, "Home", password, PasswordEntry::Single), c.accepted);
        EXPECT_EQ(password, c.password);
    }
    SetPasswordDialogHandler({});
}

TEST_F(TPasswordFormTest, ALanguageChangeWhileOpenTranslatesItAgain) {
    m_install.SetLanguage("German");
    TPasswordForm form(nullptr, "Home", PasswordEntry::Retype);
    EXPECT_EQ(form.windowTitle(), "Home - Passwort eingeben");
    EXPECT_EQ(Child<QLabel>(&form, "cPassword2")->text(), "Passwort wiederholen");
    EXPECT_LT(Child<QLabel>(&form, "cPassword2")->geometry().right(), Child<QLineEdit>(&form, "ePassword2")->x())
        << "a longer label pushes the edits right instead of running under them";

    m_install.SetLanguage("English");
    // The language change reaches the open form as a WM_COPYDATA message tagged cdLanguageChanged,
    // sent to the window found by the class name TPasswordForm.
    const HWND wnd = FindWindow("TPasswordForm");
    ASSERT_NE(wnd, 0u);
    // The record's numbers are zero and its strings empty; the cdLanguageChanged tag in the
    // copy-data header marks the change.
    TNotifyRecord record = MakeNotifyRecord(0, 0, "", "");
    COPYDATASTRUCT data{cdLanguageChanged, sizeof record, &record};
    EXPECT_TRUE(SendMessage(wnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)).Delivered());
    EXPECT_EQ(form.windowTitle(), "Home - Enter password") << "the profile name stands once";
    EXPECT_EQ(Child<QLabel>(&form, "cPassword2")->text(), "Retype password");
}

} // namespace
} // namespace ovra
