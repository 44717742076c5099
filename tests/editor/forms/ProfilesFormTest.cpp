// The main window run offscreen as the user drives it: New, Lock and Save through its commands and dialogs,
// with the files they leave and the notifications another process receives; the keyboard of the pages.

#include "core/NotifyRecord.h"
#include "core/RC6.h"
#include "core/passwordform/TPasswordForm.h"
#include "editor/forms/TProfilesForm.h"
#include "editor/forms/TUserForm.h"
#include "platform/ini/IniFile.h"
#include "platform/window/Window.h"
#include "tests/editor/forms/FormFixture.h"
#include "tests/fixtures/ForkedChild.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <filesystem>
#include <fstream>

namespace ovra {
namespace {

// Types `name` into the name dialog once it is open and presses Enter in it.
void AnswerNameDialog(const QString& name) {
    // A zero-delay timer runs once the event loop turns, which happens inside the dialog's modal
    // loop after the click that opens it, so the dialog already exists.
    QTimer::singleShot(0, [name] {
        TUserForm* dialog = UserForm();
        ASSERT_NE(dialog, nullptr);
        dialog->NameEdit()->setText(name);
        // Return accepts the dialog with the typed name.
        test::PressKey(dialog->NameEdit(), Qt::Key_Return);
    });
}

// A toolbar window in a process of its own that writes every notification 1003 it receives into `log`, one
// line "name|password state" each (a password state of one character 0 written as "<0>").
test::ForkedChild ToolbarProcess(const std::string& log) {
    // The toolbar runs in a forked child, so notifications reach it across processes.
    return test::ForkedChild([log](test::ChildChannel& channel) {
        SetProductProcess(true);
        // Only WM_COPYDATA messages are parsed; each profile-changed notification appends one line
        // to the log, and every message is answered with 1.
        const HWND wnd = CreateWindow("TBandWindow", "", [log](HWND, UINT msg, WPARAM, LPARAM lParam) -> LRESULT {
            const auto notification = msg == WM_COPYDATA ? ReadNotification(lParam) : std::nullopt;
            if (notification && notification->Code == cdProfileChanged) {
                const std::string state = RecordText(notification->Record.S2);
                std::ofstream(log, std::ios::app) << RecordText(notification->Record.S1) << "|"
                                                  << (state == kLockedPasswordState ? "<0>" : state) << "\n";
            }
            return 1;
        });
        // Registering the window makes it one of the windows the editor notifies.
        RegisterBandWindow(wnd, 1);
        // Reports 1 to the parent once the window is ready; the parent waits for it before opening
        // the editor.
        channel.Report(1);
        // The child keeps handling messages until the parent sends its command.
        channel.ServeUntilCommand();
    });
}

// A missing file reads as empty, so the log compares cleanly when nothing was received.
std::string ReadText(const std::string& path) {
    return FileExists(path) ? ReadFileBytes(path) : std::string();
}

TEST(ProfilesFormTest, NewLockAndSaveLeaveALockedProfileAndTellTheOtherProcess) {
    test::FormInstall install;
    const std::string log = install.Root().Path() + "notices.txt";
    test::ForkedChild toolbar = ToolbarProcess(log);
    ASSERT_EQ(toolbar.Read(), 1u);
    SetProductProcess(true);

    TProfilesForm form(std::nullopt);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(DirectoryExists(install.DataDir())) << "the profiles folder is made at start";
    EXPECT_FALSE(form.findChild<QAction*>("actDel")->isEnabled()) << "the root is selected";

    // With nothing selected the New command is disabled, but the New button on the side still
    // opens the dialog.
    form.Editor().Select(std::nullopt); // a click beside every node: the New button still works
    EXPECT_FALSE(form.findChild<QAction*>("actNew")->isEnabled());
    // The spaces around the name are trimmed: the file becomes Home.ini.
    AnswerNameDialog(" Home ");
    form.findChild<QPushButton*>("sbNew")->click();
    ASSERT_TRUE(FileExists(install.DataDir() + "Home.ini"));
    EXPECT_EQ(form.findChild<QLabel*>("LabelTree")->text(), "Home");
    EXPECT_TRUE(form.findChild<QAction*>("actLock")->isEnabled());

    // The fixture's password dialog answers with this text.
    install.typedPassword = "pw";
    form.findChild<QPushButton*>("sbLock")->click();
    // Changing a field enables Save; saving disables it again.
    form.findChild<QLineEdit*>("eFirstName")->setText("Ann");
    auto* save = form.findChild<QPushButton*>("btnSave");
    EXPECT_TRUE(save->isEnabled());
    save->click();
    EXPECT_FALSE(save->isEnabled());
    // The streamed text names the first box only when one was shown.
    EXPECT_TRUE(install.boxes.Shown().empty()) << install.boxes.Shown().front().text;

    const MemIniFile file(install.DataDir() + "Home.ini");
    EXPECT_EQ(file.ReadString("OvraScribe", "Encrypted", ""), "1");
    // The password itself is stored enciphered under itself.
    EXPECT_EQ(DecryptString(file.ReadString("OvraScribe", "Value", ""), "pw"), "pw");
    EXPECT_EQ(DecryptString(file.ReadString("Personal", "FirstName", ""), "pw"), "Ann");
    // The template's Title value is enciphered with the rest.
    EXPECT_EQ(DecryptString(file.ReadString("Personal", "Title", ""), "pw"), "Mr");
    // New did not make Home current, so the root caption stays current.
    EXPECT_EQ(RegReadString("CurrentProfile", kSectionCommon), "Profiles") << "New makes nothing current";

    // Ends the child and waits for it, so the log is complete before it is read.
    toolbar.Command(0);
    toolbar.Wait();
    // New: the list changed; Lock and Save: the name and the password.
    EXPECT_EQ(ReadText(log), "|\nHome|pw\nHome|pw\n");
    form.close();
}

TEST(ProfilesFormTest, EnterMovesOnAndEscapeClosesSavingTheEdits) {
    test::FormInstall install;
    install.AddProfile("Home", "[Personal]\r\nFirstName=Ann\r\n");
    TProfilesForm form(std::nullopt);
    test::Show(form);
    ASSERT_TRUE(form.Editor().IsLoaded());
    // After the load the window shows page 1.
    EXPECT_EQ(form.Pages()->currentIndex(), 1);

    auto* first = form.findChild<QLineEdit*>("eFirstName");
    first->setFocus();
    // Return moves focus to the next field of the page.
    test::PressKey(first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.findChild<QLineEdit*>("eMiddleName"));
    // Return in this field moves on to the next page.
    test::PressKey(form.findChild<QComboBox*>("eLanguage"), Qt::Key_Return);
    EXPECT_EQ(form.Pages()->currentWidget()->objectName(), "tsContact");

    // The window's commands keep their keys in a text field, where Ctrl+Insert would copy.
    auto* city = form.findChild<QLineEdit*>("eCity");
    city->setFocus();
    bool asked = false;
    // Queued before Ctrl+Insert: it records whether the name dialog opened and presses Escape in
    // it.
    QTimer::singleShot(0, [&asked] {
        asked = UserForm() != nullptr;
        if (asked)
            test::PressKey(UserForm()->NameEdit(), Qt::Key_Escape);
    });
    QKeyEvent ctrlInsert(QEvent::KeyPress, Qt::Key_Insert, Qt::ControlModifier);
    QApplication::sendEvent(city, &ctrlInsert);
    QApplication::processEvents();
    EXPECT_TRUE(asked) << "Ctrl+Insert asks for a new profile's name";
    form.activateWindow(); // back from the dialog
    QApplication::processEvents();

    city->setText("Bath");
    // Escape in a field saves the edits and closes the window.
    test::PressKey(city, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
    EXPECT_NE(ReadFileBytes(install.DataDir() + "Home.ini").find("City=Bath\r\n"), std::string::npos);
}

// Characters that Windows-1252 lacks: a value keeps them as "&#N;" in its file and shows them as they were
// typed; a profile name holding one is refused with a message, so "Юлия" and "Анна" never share one file.
TEST(ProfilesFormTest, CharactersOutsideTheCodePageAreKeptInValuesAndRefusedInNames) {
    test::FormInstall install;
    install.AddProfile("Home", "[Personal]\r\nFirstName=Ann\r\n");
    const QString yulia = QString::fromUtf8("\xd0\xae\xd0\xbb\xd0\xb8\xd1\x8f");
    const QString anna = QString::fromUtf8("\xd0\x90\xd0\xbd\xd0\xbd\xd0\xb0");
    // The way the four characters are expected in the file, one "&#N;" each.
    const std::string yuliaStored = "&#1070;&#1083;&#1080;&#1103;";
    {
        TProfilesForm form(std::nullopt);
        test::Show(form);
        ASSERT_TRUE(form.Editor().IsLoaded());
        auto* first = form.findChild<QLineEdit*>("eFirstName");
        first->setText(yulia);
        // The comments hold two lines, so the encoding must also survive a line break.
        form.findChild<QPlainTextEdit*>("eComments")->setPlainText(yulia + "\n" + anna);

        for (const QString& name : {yulia, anna}) {
            // The timer fires inside trigger()'s dialog, while `name` is still the current loop
            // value.
            QTimer::singleShot(0, [&name] {
                UserForm()->NameEdit()->setText(name);
                test::PressKey(UserForm()->NameEdit(), Qt::Key_Return);
            });
            form.findChild<QAction*>("actNew")->trigger();
            QApplication::processEvents();
        }
        const auto boxes = install.boxes.Shown();
        ASSERT_EQ(boxes.size(), 2u);
        for (const MessageBoxRequest& box : boxes)
            EXPECT_NE(box.text.find("cannot write"), std::string::npos) << box.text;

        // Escape saves the edited values and closes, before the folder is listed.
        form.activateWindow(); // back from the dialogs
        QApplication::processEvents();
        first->setFocus();
        test::PressKey(first, Qt::Key_Escape);
        QApplication::processEvents();
    }
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(install.DataDir()))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"Home.ini"}) << "no profile was made of a refused name";
    // The first name is stored in its "&#N;" form.
    EXPECT_EQ(MemIniFile(install.DataDir() + "Home.ini").ReadString("Personal", "FirstName", ""), yuliaStored);

    // A fresh window reads the entities back as the characters typed.
    TProfilesForm again(std::nullopt);
    test::Show(again);
    ASSERT_TRUE(again.Editor().IsLoaded());
    EXPECT_EQ(again.findChild<QLineEdit*>("eFirstName")->text(), yulia);
    EXPECT_EQ(again.findChild<QPlainTextEdit*>("eComments")->toPlainText(), yulia + "\n" + anna);
}

// Lock through the password dialog itself: a password typed in another script is named and refused, and the
// profile stays plain; one that the code page can write locks it under exactly those bytes.
TEST(ProfilesFormTest, LockingTakesThePasswordWholeOrNotAtAll) {
    test::FormInstall install;
    install.AddProfile("Home", "[Personal]\r\nFirstName=Ann\r\n");
    // The real password dialog is used here; the former handler comes back at the end.
    const PasswordDialogHandler previous = SetPasswordDialogHandler(RunPasswordDialog);
    TProfilesForm form(std::nullopt);
    test::Show(form);
    ASSERT_TRUE(form.Editor().IsLoaded());
    // Types the password into both rows of the dialog, presses OK, and cancels when the dialog stays open.
    const auto lock = [&form](const QString& typed) {
        QTimer::singleShot(0, [typed] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            for (const char* row : {"ePassword1", "ePassword2"})
                for (const char32_t c : typed.toUcs4()) {
                    // Each code point is sent as its own key press carrying that text, as typing
                    // would.
                    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(&c, 1));
                    QApplication::sendEvent(dialog->findChild<QLineEdit*>(row), &press);
                }
            dialog->findChild<QPushButton*>("btnOk")->click();
            // A refused password leaves the dialog open, so Cancel closes it and the Lock click
            // can return.
            if (dialog->isVisible())
                dialog->findChild<QPushButton*>("btnCancel")->click();
        });
        form.findChild<QPushButton*>("sbLock")->click();
    };
    const auto stored = [&install](const char* section, const char* key) {
        return MemIniFile(install.DataDir() + "Home.ini").ReadString(section, key, "");
    };

    lock(QString::fromUtf8("пароль1"));
    const auto boxes = install.boxes.Shown();
    ASSERT_EQ(boxes.size(), 3u) << "named in each row as typed, and at OK";
    for (const MessageBoxRequest& box : boxes)
        EXPECT_EQ(box.text, "This character cannot be part of a profile password.");
    // The profile stays plain after the refused password.
    EXPECT_NE(stored("OvraScribe", "Encrypted"), "1") << "nothing was locked";
    EXPECT_EQ(stored("Personal", "FirstName"), "Ann");

    lock(QString::fromUtf8("pä1"));
    // No further message box: every character of this password can be written.
    EXPECT_EQ(install.boxes.Shown().size(), 3u);
    EXPECT_EQ(stored("OvraScribe", "Encrypted"), "1");
    // The literal is split because "\xE41" would be read as a single hex escape; split, the
    // expected password is "p", the byte \xE4 and "1".
    EXPECT_EQ(DecryptString(stored("OvraScribe", "Value"), "p\xE4"
                                                           "1"),
              "p\xE4"
              "1");
    EXPECT_EQ(DecryptString(stored("Personal", "FirstName"), "p\xE4"
                                                             "1"),
              "Ann");
    SetPasswordDialogHandler(previous);
}

TEST(ProfilesFormTest, ALanguageChangeRelocalisesTheWindowAndItsLists) {
    test::FormInstall install;
    ForceDirectories(install.DataDir());
    TProfilesForm form(std::nullopt);
    auto* sex = form.findChild<QComboBox*>("eSex");
    EXPECT_EQ(sex->itemText(0), "Male");
    EXPECT_EQ(form.Editor().Nodes().front().caption, "Profiles");

    RegWriteString("Lang", "German", kSectionCommon);
    // An empty notification with the language-changed code, sent as WM_COPYDATA to the window
    // found by class name, as another process would.
    const TNotifyRecord record = MakeNotifyRecord(0, 0, "", "");
    const COPYDATASTRUCT data{cdLanguageChanged, sizeof record, &record};
    ASSERT_TRUE(SendMessage(FindWindow("TProfilesForm"), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)).Delivered());
    EXPECT_EQ(form.windowTitle(), "Profil-Editor");
    EXPECT_EQ(form.Editor().Nodes().front().caption, "Profile");
    EXPECT_NE(sex->itemText(0), "Male");
    // The sex list's language menu has two entries; the checked one is German, and choosing the
    // first switches the list back to English.
    auto* menu = form.findChild<QMenu*>("pmSex");
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(menu->actions()[1]->isChecked()) << "German, the interface language";
    menu->actions()[0]->trigger();
    EXPECT_EQ(sex->itemText(0), "Male");
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    EXPECT_FALSE(menu->actions()[1]->isChecked());
}

TEST(ProfilesFormTest, FieldsFollowTheProfileShownAlsoWhenItsLoadFails) {
    test::FormInstall install;
    ForceDirectories(install.DataDir());
    WriteFileAtomic(install.DataDir() + "Bad.ini", "[Personal]\r\nBirthDate=yesterday\r\n");
    // A locked profile whose Value is the password enciphered under itself; the fixture's empty
    // typed password cancels its dialog.
    WriteFileAtomic(install.DataDir() + "Safe.ini",
                    "[OvraScribe]\r\nEncrypted=1\r\nValue=" + EncryptString("pw", "pw") + "\r\n");
    RegWriteString("Bad", "", kSectionProfiles);
    RegWriteString("Safe", "", kSectionProfiles);
    // Safe is current, so showing the window tries to load it.
    RegWriteString("CurrentProfile", "Safe", kSectionCommon);
    TProfilesForm form(std::nullopt);
    form.show();
    QApplication::processEvents(); // the password dialog is cancelled
    auto* first = form.findChild<QLineEdit*>("eFirstName");
    EXPECT_FALSE(first->isEnabled()) << "a locked profile that did not open";
    // Selecting the profile with the bad date throws, yet its fields are enabled because it is not
    // locked.
    EXPECT_THROW(form.Editor().Select(form.Editor().FindProfileNode("Bad")), std::exception);
    EXPECT_TRUE(first->isEnabled()) << "a plain profile, even one that did not load";
    EXPECT_TRUE(form.findChild<QAction*>("actDel")->isEnabled());
}

// Without a language file the window shows its built-in texts, which are the English ones.
TEST(ProfilesFormTest, BuiltInTextsAreTheEnglishOnes) {
    test::FormInstall install;
    ForceDirectories(install.DataDir());
    // The English language file is read into memory and then removed, so the window falls back to
    // its built-in texts.
    const std::string english = InstalledFile(LangDir(), "_English.ini");
    const MemIniFile texts(english);
    ASSERT_TRUE(RemoveFile(english));
    ASSERT_TRUE(texts.SectionExists("ProfilesForm"));
    TProfilesForm form(std::nullopt);
    // Each key is "Object.Property"; "Hint" compares the tooltip and anything else the shown
    // caption.
    for (const auto& [key, text] : texts.ReadSectionValues("ProfilesForm")) {
        SCOPED_TRACE(key);
        // For a key with no dot, npos + 1 wraps to 0, so `object` is the whole key and `hint` is
        // false.
        const auto dot = key.find('.');
        const QString object = QString::fromStdString(key.substr(0, dot));
        const bool hint = key.substr(dot + 1) == "Hint";
        QString shown;
        if (object == "ProfilesForm") {
            shown = form.windowTitle();
        } else if (const auto* action = form.findChild<QAction*>(object)) {
            shown = hint ? action->toolTip() : action->text();
        } else if (auto* widget = form.findChild<QWidget*>(object)) {
            // Tooltip first for a Hint, else a page's tab text, else a label's or button's text;
            // other widgets leave `shown` empty.
            if (hint)
                shown = widget->toolTip();
            else if (const int tab = form.Pages()->indexOf(widget); tab >= 0)
                shown = form.Pages()->tabText(tab);
            else if (const auto* label = qobject_cast<QLabel*>(widget))
                shown = label->text();
            else if (const auto* button = qobject_cast<QPushButton*>(widget))
                shown = button->text();
        } else {
            ADD_FAILURE() << "no such object";
        }
        EXPECT_EQ(shown.toStdString(), text);
    }
}

TEST(ProfilesFormTest, ADoubleClickOnALabelStartsTheToolsProgramOrSaysWhyNot) {
    test::FormInstall install;
    ForceDirectories(install.DataDir());
    TProfilesForm form(std::nullopt);
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // Double-clicking a field's label tries to start the tools program; in this installation the
    // result is one error box.
    QApplication::sendEvent(form.findChild<QLabel*>("cCity"), &click);
    ASSERT_EQ(install.boxes.Shown().size(), 1u);
    EXPECT_EQ(install.boxes.Shown()[0].icon, MsgIcon::Error);
}

} // namespace
} // namespace ovra
