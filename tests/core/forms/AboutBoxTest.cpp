/*
 * Tests the about box through the free functions ShowAboutBox and AboutBox. The fixture gives each
 * test a parent widget and a language install. Its TearDown deletes any box still open and sets
 * the document opener back to xdg-open, so one test's box or opener never reaches the next. Tests
 * find labels by object name and drive the box with synthetic mouse and key events. They flush
 * deferred deletions to see that closing frees the box and leaves AboutBox() null, and a fake
 * collector records error boxes instead of showing them.
 */
#include "core/forms/TAboutBox.h"

#include "core/OvraConst.h"
#include "platform/shell/FileVersion.h"
#include "platform/shell/StartProcess.h"
#include "platform/ui/FakeMessageBoxes.h"
#include "platform/ui/qt/QtText.h"
#include "tests/fixtures/LangInstall.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

namespace ovra {
namespace {

QString Text(const char* label) {
    // The result of findChild is used at once, so the box must be open and must hold a label of
    // that name.
    return AboutBox()->findChild<QLabel*>(label)->text();
}

void Click(QWidget* widget) {
    // A click on a label is a left press followed by a release at the same local point (2, 2); the
    // global position is mapped from that point.
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// Runs the deferred deletion of a box that closed.
void ProcessDeletes() {
    // Only DeferredDelete events are delivered, for every receiver, so other posted events stay
    // queued.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class AboutBoxTest : public ::testing::Test {
protected:
    void TearDown() override {
        // A box already freed by closing leaves AboutBox() null, so only a box a test left open is
        // deleted here.
        if (AboutBox())
            delete AboutBox();
        // A test that sets a failing opener would otherwise leave it in place for the tests after
        // it.
        SetDocumentOpener("xdg-open");
    }
    test::LangInstall install;
    // Parent handed to ShowAboutBox; TearDown runs before the fixture is destroyed, so the box is
    // gone before its parent.
    QWidget toolbar;
};

TEST_F(AboutBoxTest, ShowsTheProductItsVersionTheSystemAndTheMemory) {
    ShowAboutBox(&toolbar);
    ASSERT_NE(AboutBox(), nullptr);
    EXPECT_TRUE(AboutBox()->isVisible());
    EXPECT_EQ(AboutBox()->parentWidget(), &toolbar);
    EXPECT_EQ(AboutBox()->windowTitle(), "About OvraScribe");
    // The version label is "Version " followed by the running program's own file version.
    EXPECT_EQ(Text("cVersion"), "Version " + QString::fromStdString(OwnFileVersion()));
    EXPECT_EQ(Text("LabelCopyright"), "Copyright " + ToQString(OvraConst::NoticeLine));
    EXPECT_EQ(Text("LabelAuthor"), ToQString(OvraConst::AuthorLine));
    EXPECT_EQ(Text("LabelWebSite"), ToQString(OvraConst::HomePage));
    EXPECT_TRUE(Text("LabelSystem").startsWith("Linux "));
    // Memory is digits grouped by commas in threes, such as 1,048,576 Kb; on a mismatch the actual
    // text is printed.
    EXPECT_TRUE(QRegularExpression("^\\d{1,3}(,\\d{3})* Kb$").match(Text("cMemorySize")).hasMatch())
        << Text("cMemorySize").toStdString();
    EXPECT_EQ(AboutBox()->findChild<QLabel*>("LabelAppName")->palette().color(QPalette::WindowText), QColor(Qt::red));
}

TEST_F(AboutBoxTest, ShowingAgainShowsTheSameBox) {
    ShowAboutBox(&toolbar);
    TAboutBox* first = AboutBox();
    first->hide();
    // A null parent still reuses the hidden box and shows it again; the count over top-level
    // widgets confirms there is exactly one TAboutBox.
    ShowAboutBox(nullptr);
    EXPECT_EQ(AboutBox(), first);
    EXPECT_TRUE(first->isVisible());
    int boxes = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        boxes += qobject_cast<TAboutBox*>(widget) != nullptr;
    EXPECT_EQ(boxes, 1);
}

TEST_F(AboutBoxTest, ClosingFreesTheBoxAndTheNextShowMakesANewOne) {
    ShowAboutBox(&toolbar);
    // QPointer turns null once the box is deleted, which is how the test sees that the deferred
    // delete ran.
    QPointer<TAboutBox> box = AboutBox();
    AboutBox()->findChild<QPushButton*>("bOk")->click();
    ProcessDeletes();
    EXPECT_TRUE(box.isNull());
    EXPECT_EQ(AboutBox(), nullptr);

    ShowAboutBox(&toolbar);
    box = AboutBox();
    // Escape closes the box just as the OK button does, and the box is freed in the same way.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(AboutBox(), &escape);
    ProcessDeletes();
    EXPECT_TRUE(box.isNull());
    EXPECT_EQ(AboutBox(), nullptr);
}

TEST_F(AboutBoxTest, AFailedStartOfTheHomePageShowsTheErrorBoxAndCloses) {
    FakeMessageBoxes boxes;
    // A path that does not exist makes starting the home page fail, so the error box carries the
    // system text for ENOENT and the about box still closes.
    SetDocumentOpener("/nonexistent/opener");
    ShowAboutBox(&toolbar);
    QPointer<TAboutBox> box = AboutBox();
    Click(AboutBox()->findChild<QLabel*>("LabelWebSite"));
    ProcessDeletes();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, SystemErrorText(ENOENT));
    EXPECT_EQ(boxes.Shown()[0].icon, MsgIcon::Error);
    EXPECT_TRUE(box.isNull());
}

TEST_F(AboutBoxTest, AnEmptyLinkOnlyCloses) {
    FakeMessageBoxes boxes;
    ShowAboutBox(&toolbar);
    QPointer<TAboutBox> box = AboutBox();
    // A link of blanks alone counts as empty: a click on it shows no box and only closes.
    AboutBox()->findChild<QLabel*>("LabelWebSite")->setText("   ");
    Click(AboutBox()->findChild<QLabel*>("LabelWebSite"));
    ProcessDeletes();
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(box.isNull());
}

TEST_F(AboutBoxTest, LocalisedTextsComeBeforeTheAddedParts) {
    install.SetLanguage("German");
    ShowAboutBox(&toolbar);
    EXPECT_EQ(AboutBox()->windowTitle(), QString::fromUtf8("Info \u00fcber OvraScribe"));
    EXPECT_EQ(Text("cMemory"), QString::fromUtf8("Verf\u00fcgbarer Arbeitsspeicher"));
    EXPECT_TRUE(Text("cMemorySize").endsWith(" KB"));
    EXPECT_TRUE(Text("LabelCopyright").startsWith("Copyright "));
}

// Every line is shown whole inside the box, whatever the density of the screen (this test runs at 96 and at
// 144 pixels per inch). With OVRA_SCREENSHOT set, the box is saved there as a picture.
TEST_F(AboutBoxTest, LaysOutCleanly) {
    install.SetLanguage("German"); // the longer texts
    ShowAboutBox(&toolbar);
    TAboutBox* box = AboutBox();
    // Lower bounds on the box size that hold at both tested densities.
    EXPECT_GE(box->width(), 387);
    EXPECT_GE(box->height(), 327);
    for (QLabel* label : box->findChildren<QLabel*>()) {
        // Labels hidden in the box take no room, so they are not checked.
        if (!label->isVisibleTo(box))
            continue;
        // The label's rectangle, mapped into box coordinates, must lie wholly inside the box.
        const QRect inBox(label->mapTo(box, QPoint(0, 0)), label->size());
        EXPECT_TRUE(box->rect().contains(inBox)) << label->objectName().toStdString();
        // A wrapping label needs its height for its width; any other its whole size.
        if (label->wordWrap()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->objectName().toStdString();
        } else {
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
            EXPECT_GE(label->height(), label->sizeHint().height()) << label->objectName().toStdString();
        }
    }
    if (const char* file = std::getenv("OVRA_SCREENSHOT")) {
        EXPECT_TRUE(box->grab().save(file));
    }
}

} // namespace
} // namespace ovra
