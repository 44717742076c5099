// The Linking bar over a window whose profile is installed with the shipped language files: the tree and
// header, the value hint, drags of values as links, the editor's start, and the notifications.
// With OVRA_SCREENSHOTS naming a folder, the bar is saved there as pictures (English and German, locked and
// unlocked profile).

#include "browser/linkbar/LinksTree.h"
#include "browser/linkbar/TVBandLinksForm.h"

#include "browser/dragdrop/DraggedKey.h"
#include "core/ProfileStore.h"
#include "platform/ui/FakeHintWindows.h"
#include "platform/ui/FakeMessageBoxes.h"
#include "platform/ui/ScriptedDragService.h"
#include "platform/ui/qt/QtHintWindow.h"
#include "tests/browser/RecordingField.h"
#include "tests/core/ProfileTestSupport.h"
#include "tests/fixtures/ScriptSamples.h"
#include "tests/platform/ui/QtShownHint.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QThread>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace ovra {
namespace {

// Rows for the Home profile in three sections. LastName is stored with a space on each side and a
// single-byte umlaut, Fax is empty and CardNumber holds a card number, so the hint and drag tests
// can check trimming, the "empty" text and masking against them.
std::vector<test::ProfileRow> BarRows() {
    return {{"Personal", "FirstName", "Anna"},
            {"Personal", "LastName", " Gr\xFCn "},
            {"Personal", "Age", "56"},
            {"Contact", "HomePhone", "0201 555"},
            {"Contact", "JobPhone", "0201 777"},
            {"Contact", "Fax", ""},
            {"CreditCard", "CardNumber", "4111111111111111"}};
}

// Every test gets a fresh install, fake message boxes, fake hint windows and a scripted drag
// service. form is declared last, so it is destroyed first, before the fakes it may still call.
class LinkBarFormTest : public ::testing::Test {
protected:
    LinkBarFormTest() {
        // The tree's captions come from these copied language files. A test that deletes or
        // rewrites inst/Lang/Profile.eng after construction changes what the bar shows.
        const std::filesystem::path lang = install.Root().Path() + "inst/Lang";
        std::filesystem::create_directories(lang);
        for (const auto& entry : std::filesystem::directory_iterator(test::SourceDir() + "resources/lang"))
            std::filesystem::copy_file(entry.path(), lang / entry.path().filename());
        RunCoreStartup();
        // ProfilesExe points under no/, which the fixture never creates, so each start of the
        // editor is expected to end in one message box rather than a running program.
        RegWriteString("ProfilesExe", install.Root().Path() + "no/Profiles", kSectionCommon);
        install.WriteProfile("Home", BarRows());
        install.Register({"Home"});
        RegWriteString("CurrentProfile", "Home", kSectionCommon);
    }

    // Shows the bar for the window, its profile loaded.
    TVBandLinksForm& ShowBar(bool load = true) {
        // With load false the caller has already set the window's profile, as the unlocked-profile
        // test does by loading Safe, or has cleared it.
        if (load) {
            EXPECT_TRUE(install.Profile().LoadProfile("Home"));
        }
        // Assigning a new bar destroys the previous one, so tests that call ShowBar repeatedly,
        // like the script-sample loop, only ever have one bar alive.
        form = std::make_unique<TVBandLinksForm>(nullptr, &install.Window());
        form->show();
        // Runs pending events so the shown bar has laid out its tree before the test reads item
        // rectangles.
        QApplication::processEvents();
        return *form;
    }

    // Both assume ShowBar or another test step has set form and that it has children with these
    // object names; otherwise the result is a null dereference.
    QTreeWidget& Tree() const { return *form->findChild<QTreeWidget*>("Tree"); }
    QLabel& ProfileName() const { return *form->findChild<QLabel*>("cProfileName"); }

    // Flattens two levels only. Sections are listed as they are and each child is indented by two
    // spaces, e.g. "Personal" then "  First Name". Anything deeper is left out.
    std::vector<std::string> TreeLines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < Tree().topLevelItemCount(); ++i) {
            const QTreeWidgetItem* section = Tree().topLevelItem(i);
            lines.push_back(section->text(0).toStdString());
            for (int j = 0; j < section->childCount(); ++j)
                lines.push_back("  " + section->child(j)->text(0).toStdString());
        }
        return lines;
    }

    // The centre of the visible node with this caption, in tree coordinates.
    QPoint NodeAt(const QString& caption) const {
        // Expanding first matters because visualItemRect gives an empty rectangle for an item
        // inside a collapsed section.
        Tree().expandAll();
        QApplication::processEvents();
        const auto found = Tree().findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_FALSE(found.isEmpty()) << caption.toStdString();
        // When no node matches, the failed expectation is recorded and a null point is returned,
        // so the test goes on acting at the tree's top-left corner.
        return found.isEmpty() ? QPoint() : Tree().visualItemRect(found.front()).center();
    }

    void MoveOver(QPoint at) const {
        // A plain move with no button held. Its global point is mapped from the viewport, which is
        // the point the hint-position checks add their offset to.
        QMouseEvent move(QEvent::MouseMove, at, Tree().viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Tree().viewport(), &move);
    }

    void Press(QWidget* on, QPoint at, Qt::MouseButton button = Qt::LeftButton) const {
        // Sends only the press. The drag tests expect the drag to start and finish within this
        // single event, with no release needed.
        QMouseEvent press(QEvent::MouseButtonPress, at, on->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(on, &press);
    }

    // Saves the bar with its tree expanded and the mouse over its fifth node.
    void Release(QWidget* on, QPoint at) const {
        // After a release the held-button state is NoButton, unlike the press, which reports the
        // button as held.
        QMouseEvent release(QEvent::MouseButtonRelease, at, on->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(on, &release);
    }

    void Shoot(const char* name) const {
        // Does nothing unless OVRA_SCREENSHOTS is set, so the tests pass without it. Starting at
        // the first top-level item and stepping four times reaches the fifth visible node, which
        // for Home's default tree is "First Name". With fewer nodes, node becomes null and the
        // mouse is not moved.
        if (const char* folder = std::getenv("OVRA_SCREENSHOTS")) {
            Tree().expandAll();
            QTreeWidgetItem* node = Tree().topLevelItem(0);
            for (int i = 0; i < 4 && node; ++i)
                node = Tree().itemBelow(node);
            if (node)
                MoveOver(Tree().visualItemRect(node).center());
            EXPECT_TRUE(form->grab().save(QString(folder) + "/" + name));
        }
    }

    test::ProfileInstall install;
    FakeMessageBoxes boxes;
    FakeHintWindows hints;
    ScriptedDragService drags;
    std::unique_ptr<TVBandLinksForm> form;
};

TEST_F(LinkBarFormTest, ShowsTheProfileUnderItsCaptions) {
    ShowBar();
    EXPECT_EQ(ProfileName().text(), "Home");
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"Summary", "  Full Name", "  Address", "Personal", "  First Name",
                                                     "  Last Name", "  Age", "Contact", "  Home Phone", "  Job Phone",
                                                     "  Fax", "Credit Card", "  Card Number"}));
    EXPECT_EQ(ProfileStatePicture(install.Profile()), 0);
    Shoot("linking-bar-en.png");

    // Changes the language in the registry, then sends the language-changed notification straight
    // to the bar, which rebuilds its captions and its actions' texts.
    RegWriteString("Lang", "German", kSectionCommon);
    const TNotifyRecord record = MakeNotifyRecord(0, cdLanguageChanged, "", "");
    form->WMCopyData({cdLanguageChanged, record});
    // The literal is split in two because a hex escape would otherwise swallow the following "b",
    // which is itself a hex digit.
    EXPECT_EQ(TreeLines().front(), "\xC3\x9C"
                                   "bersicht");
    EXPECT_EQ(form->findChild<QAction*>("actExpand")->text(), "Alle aufklappen");
    Shoot("linking-bar-de.png");
}

TEST_F(LinkBarFormTest, CaptionsShorterThanTheKeysLeaveTheTreeEmpty) {
    // With the English captions file gone the tree has no nodes at all, while the name label still
    // shows the profile.
    std::filesystem::remove(install.Root().Path() + "inst/Lang/Profile.eng");
    ShowBar();
    EXPECT_TRUE(TreeLines().empty());
    EXPECT_EQ(ProfileName().text(), "Home");
}

TEST_F(LinkBarFormTest, ValueHintShowsTheValueOfTheNodesOwnRow) {
    // Two keys under one caption: each node still leads to its own row.
    const std::string captions = "[Summary]\r\nSection=Summary\r\n[Personal]\r\nSection=Personal\r\n"
                                 "[Contact]\r\nSection=Contact\r\nHomePhone=Phone\r\nJobPhone=Phone\r\n";
    // HomePhone and JobPhone both get the caption Phone. Keys this file leaves out keep their key
    // as the node text, which is why the cases below look up "LastName" rather than "Last Name".
    std::ofstream(install.Root().Path() + "inst/Lang/Profile.eng", std::ios::binary) << captions;
    ShowBar();
    const auto phones = Tree().findItems("Phone", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(phones.size(), 2);
    Tree().expandAll();
    QApplication::processEvents();

    struct Case {
        QPoint at;
        const char* hint; // null: hidden
    };
    // Expected hints: " Gr\xFCn " is shown trimmed, an empty value as "empty", the card number as
    // asterisks, and a section node hides the hint.
    const Case cases[] = {
        {Tree().visualItemRect(phones[0]).center(), "0201 555"},
        {Tree().visualItemRect(phones[1]).center(), "0201 777"},
        {NodeAt("LastName"), "Gr\xFCn"},
        {NodeAt("Fax"), "empty"},
        {NodeAt("CardNumber"), "********"},
        {NodeAt("Contact"), nullptr},
    };
    for (const Case& c : cases) {
        MoveOver(c.at);
        EXPECT_EQ(hints.Showing(1), c.hint ? c.hint : "");
        if (c.hint) {
            const QPoint global = Tree().viewport()->mapToGlobal(c.at);
            // The hint's top-left corner is 15 pixels right of and below the mouse. For a global
            // point of (40, 30) the rectangle starts at (55, 45).
            EXPECT_EQ(hints.Events().back().rect.left, global.x() + 15);
            EXPECT_EQ(hints.Events().back().rect.top, global.y() + 15);
        }
    }
    // Moving over a node also selects it. The last case moved over Contact.
    EXPECT_EQ(Tree().currentItem()->text(0), "Contact") << "the node under the mouse is selected";

    // Leaving the tree hides the hint at the timer's next tick.
    MoveOver(NodeAt("FirstName"));
    EXPECT_EQ(hints.Showing(1), "Anna");
    // Moves the real cursor off the tree, then waits at most 20 rounds of 5 ms for the hint timer
    // to hide the hint, stopping as soon as it is gone.
    QCursor::setPos(form->mapToGlobal(QPoint(5, 5)));
    for (int i = 0; i < 20 && !hints.Showing(1).empty(); ++i) {
        QThread::msleep(5);
        QApplication::processEvents();
    }
    EXPECT_EQ(hints.Showing(1), "");
}

// Values in other scripts, kept in the profile as "&#N;": the value hint shows their characters.
TEST_F(LinkBarFormTest, TheValueHintShowsTheCharactersOfEveryScript) {
    // Installs the Qt hint window so that the text actually drawn can be read. The earlier factory
    // is put back only after the bar has been destroyed.
    const HintWindowFactory recorded = SetHintWindowFactory(CreateQtHintWindow);
    for (const test::ScriptSample& sample : test::kScriptSamples) {
        // Each sample rewrites Home, and ShowBar then loads it again into a new bar.
        install.WriteProfile("Home", {{"Personal", "FirstName", sample.stored}});
        ShowBar();
        MoveOver(NodeAt("First Name"));
        EXPECT_EQ(test::ShownHintText(), QString::fromUtf8(sample.shown)) << sample.script;
    }
    form.reset();
    SetHintWindowFactory(recorded);
}

TEST_F(LinkBarFormTest, PressingAKeyDragsItsValueAsALink) {
    ShowBar();
    const auto field = MakeCom<test::RecordingField>();
    struct Case {
        const char* caption;
        std::string key;
        std::string text;
        std::string hint;
    };
    const Case cases[] = {
        {"Last Name", "LastName", "Gr\xFCn", "[LastName] = Gr\xFCn"},
        {"Fax", "Fax", "", "[Fax] = "},
        {"Card Number", "CardNumber", "4111111111111111", "[CardNumber] = ********"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const QPoint at = NodeAt(c.caption);
        MoveOver(at);
        // The drop is queued before the press, so the drag the press starts ends on the recording
        // field.
        drags.Queue({DragEnd::DropOnTarget, ComPtr<IDropTarget>(field)});
        Press(Tree().viewport(), at);
        EXPECT_EQ(field->dropped, c.text) << "the drag carries the value itself";
        EXPECT_EQ(field->keyOnDrop, c.key) << "the drop is a link to the key";
        EXPECT_EQ(DraggedKey(), "");
        EXPECT_EQ(hints.Showing(1), "") << "the value hint goes before the drag";
        const auto events = hints.Events();
        // Searches backwards for the most recent Shown event, which is the hint as it was just
        // before the drag. For an empty value the hint text is not checked.
        const auto shown = std::find_if(events.rbegin(), events.rend(),
                                        [](const HintEvent& e) { return e.kind == HintEvent::Kind::Shown; });
        ASSERT_NE(shown, events.rend());
        if (!c.text.empty()) {
            EXPECT_EQ(shown->text, c.hint);
        }
    }
    // Three presses, three finished drags, and no message box.
    EXPECT_EQ(drags.Finished().size(), 3u);
    EXPECT_TRUE(boxes.Shown().empty());

    // The right button only selects; a section starts nothing, and a click on it opens or closes it.
    Press(Tree().viewport(), NodeAt("Fax"), Qt::RightButton);
    EXPECT_EQ(Tree().currentItem()->text(0), "Fax");
    const QPoint contact = NodeAt("Contact");
    Press(Tree().viewport(), contact);
    Release(Tree().viewport(), contact);
    EXPECT_FALSE(Tree().currentItem()->isExpanded());
    Press(Tree().viewport(), contact);
    Release(Tree().viewport(), contact);
    EXPECT_TRUE(Tree().currentItem()->isExpanded());
    EXPECT_EQ(drags.Finished().size(), 3u);
}

// A node cut off at the bottom of the bar drags its own value when pressed on the part that shows.
TEST_F(LinkBarFormTest, PressOnANodeCutOffAtTheEdgeDragsThatNode) {
    ShowBar();
    const QPoint fax = NodeAt("Fax");
    const QRect rect = Tree().visualItemRect(Tree().itemAt(fax));
    // Shrinks the bar so that it ends halfway down Fax's row: tree top plus row top plus half the
    // row height. For 30, 100 and a 20-pixel row that gives 130. The press lands 2 pixels into the
    // visible half.
    form->resize(form->width(), Tree().geometry().top() + rect.top() + rect.height() / 2);
    QApplication::processEvents();
    ASSERT_LT(Tree().viewport()->height(), rect.bottom()) << "the node is cut off";
    const auto field = MakeCom<test::RecordingField>();
    drags.Queue({DragEnd::DropOnTarget, ComPtr<IDropTarget>(field)});
    Press(Tree().viewport(), QPoint(fax.x(), rect.top() + 2));
    EXPECT_EQ(field->keyOnDrop, "Fax");
    EXPECT_EQ(field->dropped, "");
}

TEST_F(LinkBarFormTest, ProfileNameStartsTheEditor) {
    ShowBar();
    Press(&ProfileName(), QPoint(3, 3));
    EXPECT_TRUE(drags.Finished().empty());
    ASSERT_EQ(boxes.Shown().size(), 1u) << "the editor's start was tried (it is not installed here)";
}

TEST_F(LinkBarFormTest, PressAfterTheProfileWasPreparedUsesTheRebuiltTree) {
    ShowBar();
    // The bar hears the notification that preparing the profile sends, as its window does in the browser.
    const HWND bar = CreateWindow("TVBandLinksForm", "", [this](HWND, UINT msg, WPARAM, LPARAM lParam) -> LRESULT {
        if (const auto notification = msg == WM_COPYDATA ? ReadNotification(lParam) : std::nullopt)
            form->WMCopyData(*notification);
        return 0;
    });
    RegisterBandWindow(bar, 2);
    const QPoint at = NodeAt("Job Phone");
    // The press below loads the profile again. The notification that follows rebuilds the tree
    // collapsed, so the remembered point no longer lies on a key and no drag starts.
    install.Profile().ClearProfile(); // logged out; the tree still shows the rows
    Press(Tree().viewport(), at);
    EXPECT_TRUE(install.Profile().FLoaded());
    EXPECT_EQ(Tree().topLevelItem(0)->isExpanded(), false) << "the tree was built anew";
    EXPECT_TRUE(drags.Finished().empty()) << "the press now lands on no key";
    EXPECT_EQ(DraggedKey(), "");
    DestroyWindow(bar);
}

TEST_F(LinkBarFormTest, LockedProfileThatStaysLockedStartsTheEditor) {
    install.WriteProfile("Safe", BarRows(), "secret");
    install.Register({"Safe"});
    RegWriteString("CurrentProfile", "Safe", kSectionCommon);
    // A null answer stands for a cancelled password dialog. The press below asks for Safe's
    // password exactly once.
    install.answers.push_back(std::nullopt); // the password dialog is cancelled
    form = std::make_unique<TVBandLinksForm>(nullptr, &install.Window());
    {
        const WindowContextScope scope(install.Window());
        (void)IsProfileEncrypted("Safe");
    }
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(ProfileName().text(), "Safe");
    EXPECT_EQ(ProfileStatePicture(install.Profile()), 3);
    Shoot("linking-bar-locked.png");

    Press(Tree().viewport(), QPoint(20, 20));
    EXPECT_EQ(install.asked, std::vector<std::string>{"Safe"});
    EXPECT_EQ(boxes.Shown().size(), 1u) << "the editor's start";
    EXPECT_TRUE(drags.Finished().empty());
}

TEST_F(LinkBarFormTest, UnlockedProfileShowsItsOpenLock) {
    install.WriteProfile("Safe", BarRows(), "secret");
    // The queued answer is the right password, so LoadProfile unlocks Safe, and ShowBar(false)
    // keeps that profile.
    install.answers.push_back("secret");
    ASSERT_TRUE(install.Profile().LoadProfile("Safe"));
    ShowBar(false);
    EXPECT_EQ(ProfileName().text(), "Safe");
    EXPECT_EQ(ProfileStatePicture(install.Profile()), 4);
    // The unlocked profile shows the same 13 lines as Home's tree.
    EXPECT_EQ(TreeLines().size(), 13u);
    Shoot("linking-bar-unlocked.png");
}

TEST_F(LinkBarFormTest, NotificationsRefreshTheBar) {
    ShowBar();
    // The new colour is read from the registry only when the colours-changed notification arrives,
    // and it becomes the tree's base colour.
    RegWriteInteger("Linking Background", static_cast<int32_t>(RGB(1, 2, 3)), kSectionColor);
    const TNotifyRecord colours = MakeNotifyRecord(0, cdColorsChanged, "", "");
    form->WMCopyData({cdColorsChanged, colours});
    EXPECT_EQ(Tree().palette().color(QPalette::Base), QColor(1, 2, 3));

    install.WriteProfile("Work", {{"Personal", "FirstName", "Bo"}});
    ASSERT_TRUE(install.Profile().LoadProfile("Work"));
    const TNotifyRecord changed = MakeNotifyRecord(0, cdProfileChanged, "Work", "");
    form->WMCopyData({cdProfileChanged, changed});
    EXPECT_EQ(ProfileName().text(), "Work");
    // Work has a single row, so its rebuilt tree has five lines instead of Home's thirteen.
    EXPECT_EQ(TreeLines().size(), 5u);

    form->findChild<QAction*>("actExpand")->trigger();
    EXPECT_TRUE(Tree().topLevelItem(0)->isExpanded());
    form->findChild<QAction*>("actCollapse")->trigger();
    EXPECT_FALSE(Tree().topLevelItem(0)->isExpanded());
}

TEST_F(LinkBarFormTest, WindowWithoutAProfileShowsNothingAndIgnoresPresses) {
    // With no profile on the window, the label and tree stay empty, and neither press opens a box
    // nor starts a drag.
    install.Window().SetProfile(nullptr);
    ShowBar(false);
    EXPECT_EQ(ProfileName().text(), "");
    EXPECT_TRUE(TreeLines().empty());
    Press(&ProfileName(), QPoint(3, 3));
    Press(Tree().viewport(), QPoint(20, 20));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(drags.Finished().empty());
}

} // namespace
} // namespace ovra
