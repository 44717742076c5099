// The password generator's window. With OVRA_SCREENSHOTS naming a folder, the window is saved there.
#include "browser/passgen/TPassGenForm.h"

#include "browser/dragdrop/DraggedKey.h"
#include "platform/ui/FakeHintWindows.h"
#include "platform/ui/FakeMessageBoxes.h"
#include "platform/ui/ScriptedDragService.h"
#include "tests/fixtures/TempRoot.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cstdlib>

namespace ovra {
namespace {

class PassGenFormTest : public ::testing::Test {
protected:
    // Closes a generator window the test left open and runs pending events, so PassGenForm() is
    // null again before the next test shows one.
    void TearDown() override {
        if (PassGenForm())
            PassGenForm()->close();
        QApplication::processEvents();
    }

    // Finds a child by object name; a missing child records a failure that names it, and null is
    // returned.
    template <class W> static W* Child(QWidget* form, const char* name) {
        W* widget = form->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static QString Password(QWidget* form) { return Child<QLineEdit>(form, "ePassword")->text(); }

    test::TempRoot root;
};

TEST_F(PassGenFormTest, OpensWithAnEightCharacterPasswordOfLettersAndDigits) {
    TPassGenForm* form = ShowPassGenForm(nullptr);
    EXPECT_EQ(form->objectName(), "PassGenForm");
    EXPECT_EQ(form->windowTitle(), "Password Generator");
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    // The default length is 8, and the password drawn on opening has that length and only letters
    // and digits.
    EXPECT_EQ(Child<QSpinBox>(form, "udLength")->value(), 8);
    const QString password = Password(form);
    EXPECT_EQ(password.size(), 8);
    for (QChar c : password)
        EXPECT_TRUE(c.isLetterOrNumber()) << password.toStdString();
    EXPECT_TRUE(Child<QGroupBox>(form, "gbCase")->font().bold());
    EXPECT_FALSE(Child<QRadioButton>(form, "rbMisc")->font().bold()) << "only the group captions are bold";
    // A screenshot is saved only when OVRA_SCREENSHOTS is set, and then the save must succeed.
    if (const char* folder = std::getenv("OVRA_SCREENSHOTS")) {
        EXPECT_TRUE(form->grab().save(QString(folder) + "/password-generator.png"));
    }
}

TEST_F(PassGenFormTest, GenerateFollowsTheChoices) {
    TPassGenForm* form = ShowPassGenForm(nullptr);
    auto* length = Child<QSpinBox>(form, "udLength");
    auto* generate = Child<QPushButton>(form, "bGenerate");
    struct Case {
        int length;
        const char* tick; // the one set left ticked; null: none
        int expected;
    };
    // Each case sets a length and leaves one set ticked. Length 1 with digits gives one character,
    // 300 with letters is held to 256, and with nothing ticked Generate gives an empty password.
    const Case cases[] = {{1, "cbDigit", 1}, {256, "cbSymbols", 256}, {300, "cbAlpha", 256}, {20, nullptr, 0}};
    for (const Case& c : cases) {
        length->setValue(c.length);
        // All three boxes are set in every case, so a tick from the previous case never carries
        // over; a null tick unticks all three.
        for (const char* box : {"cbDigit", "cbAlpha", "cbSymbols"})
            Child<QCheckBox>(form, box)->setChecked(c.tick && std::string_view(box) == c.tick);
        generate->click();
        EXPECT_EQ(Password(form).size(), c.expected) << c.length << " " << (c.tick ? c.tick : "none");
    }
}

TEST_F(PassGenFormTest, OnlyDigitsCanBeTypedIntoTheLength) {
    TPassGenForm* form = ShowPassGenForm(nullptr);
    auto* edit = Child<QLineEdit>(form, "Edit1");
    auto type = [edit](int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &press);
    };
    // With the cursor after the default "8", the letter, the backspace and the minus sign all
    // leave the text unchanged. Only the digit is added, giving 82, which the length spin box then
    // holds.
    edit->end(false);
    type(Qt::Key_A, "a");
    type(Qt::Key_Backspace, "\b");
    type(Qt::Key_Minus, "-");
    EXPECT_EQ(edit->text(), "8");
    type(Qt::Key_2, "2");
    EXPECT_EQ(edit->text(), "82");
    EXPECT_EQ(Child<QSpinBox>(form, "udLength")->value(), 82);
}

TEST_F(PassGenFormTest, OneWindowPerProcess) {
    TPassGenForm* first = ShowPassGenForm(nullptr);
    const QString password = Password(first);
    // Showing while a window exists hands back that same window without drawing a new password.
    EXPECT_EQ(ShowPassGenForm(nullptr), first);
    EXPECT_EQ(Password(first), password) << "showing it again keeps its password";

    // Once the window is closed and its events are run, it is gone; the next show builds a new one
    // with the default length 8.
    first->close();
    QApplication::processEvents();
    EXPECT_EQ(PassGenForm(), nullptr);
    TPassGenForm* second = ShowPassGenForm(nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(Child<QSpinBox>(second, "udLength")->value(), 8);
}

TEST_F(PassGenFormTest, PressOnThePasswordDragsIt) {
    FakeMessageBoxes boxes;
    FakeHintWindows hints;
    ScriptedDragService drags;
    TPassGenForm* form = ShowPassGenForm(nullptr);
    auto* box = Child<QLineEdit>(form, "ePassword");
    const std::string password = box->text().toStdString();
    SetDraggedKey("Email"); // a key left over must not stay on the generator's drag
    // A right-button press at (5, 5) inside the password box is what starts the drag.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
    // Exactly one drag ends, carrying the password text and ending in a drop. The third hint event
    // shows the password, the leftover key is cleared, and no message box appears.
    ASSERT_EQ(drags.Finished().size(), 1u);
    EXPECT_EQ(drags.Finished()[0].text, password);
    EXPECT_EQ(drags.Finished()[0].result, DRAGDROP_S_DROP);
    EXPECT_EQ(hints.Events().at(2).text, password) << "the password is its own hint";
    EXPECT_EQ(DraggedKey(), "");
    EXPECT_TRUE(boxes.Shown().empty());
}

} // namespace
} // namespace ovra
