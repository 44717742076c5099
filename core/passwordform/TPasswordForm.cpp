/*
 * Shows a password dialog with one or two masked edits. LayOutPasswordForm lays it out,
 * LocalizeForm translates it, and it is redone when a language-change notice reaches its helper
 * window. Each entry is checked as it is typed and again when OK closes the dialog, and a retyped
 * entry must match the first. RunPasswordDialog runs the dialog modally and reads the bytes
 * through Password. The destructor overwrites both edits, and InstallPasswordDialog registers
 * RunPasswordDialog as the handler.
 */
#include "core/passwordform/TPasswordForm.h"

#include "core/NotifyRecord.h"
#include "core/PasswordFormLayout.h"
#include "core/PasswordText.h"
#include "core/SecureWipe.h"
#include "core/SystemRoutines.h"
#include "core/forms/CoreFormsResources.h"
#include "core/forms/LocalizeWidget.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/QtUi.h"
#include "platform/window/Window.h"
#include "platform/window/qt/QtMessagePump.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>

#include <optional>
#include <utility>

namespace ovra {
namespace {

const char* const kDesignedCaption = "Enter password";

// Edits show "*" for each character, as designed, whatever the style would show.
class StarPasswordStyle final : public QProxyStyle {
public:
    // Answers '*' for the password character and leaves every other hint to the base style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText); // a caption from a language file is text, never markup
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, QStyle* style) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyle(style);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(name);
    return button;
}

// The entry as a profile password's bytes, or nothing when it holds a character that cannot be part of one.
std::optional<std::string> EntryBytes(const QLineEdit* edit) {
    QByteArray utf8 = edit->text().toUtf8();
    std::optional<std::string> bytes = ProfilePasswordBytes(std::string_view(utf8.constData(), utf8.size()));
    SecureWipe(utf8.data(), static_cast<std::size_t>(utf8.size()));
    return bytes;
}

// Only asks whether the entry converts. The bytes made for the check are wiped at once.
bool Holdable(const QLineEdit* edit) {
    std::optional<std::string> bytes = EntryBytes(edit);
    if (!bytes)
        return false;
    SecureWipe(*bytes);
    return true;
}

// Qt keeps old copies of a QString's buffer out of reach; what can be reached is overwritten.
void WipeEdit(QLineEdit* edit) {
    // Overwrites the text with as many spaces before clearing it.
    edit->setText(QString(edit->text().size(), QChar(' ')));
    edit->clear();
}

} // namespace

TPasswordForm::TPasswordForm(QWidget* parent, std::string_view profileName, PasswordEntry entry)
    : QDialog(parent), m_profileName(profileName), m_entry(entry) {
    InitCoreFormsResources();
    setObjectName("PasswordForm");
    setWindowTitle(kDesignedCaption);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowIcon(QIcon(":/ovra/OvraScribe.xpm"));
    setFont(QFont("MS Sans Serif", 8));
    // QWidget::setStyle does not take ownership, so the form is made the style's parent to delete
    // it. Both edits share this one style.
    auto* style = new StarPasswordStyle;
    style->setParent(this);

    m_image = MakeLabel(this, "Image", "");
    m_image->setPixmap(QPixmap(":/ovra/OvraScribe.xpm"));
    m_image->setContentsMargins(12, 0, 0, 0);
    m_image->setAutoFillBackground(true);
    m_image->setBackgroundRole(QPalette::Base);
    m_cPassword1 = MakeLabel(this, "cPassword1", "Password");
    m_ePassword1 = MakeEdit(this, "ePassword1", style);
    m_cPassword2 = MakeLabel(this, "cPassword2", "Retype password");
    m_ePassword2 = MakeEdit(this, "ePassword2", style);
    m_panel = new QWidget(this);
    m_panel->setObjectName("Panel1");
    m_btnOk = MakeButton(m_panel, "btnOk", "Ok");
    m_btnCancel = MakeButton(m_panel, "btnCancel", "Cancel");
    // The messages are kept as named QActions that are children of the form, next to the captions,
    // and Warn shows their current text.
    m_actError = new QAction("Incorrect password !", this);
    m_actError->setObjectName("actError");
    m_actBadChar = new QAction("This character cannot be part of a profile password.", this);
    m_actBadChar->setObjectName("actBadChar");
    setTabOrder(m_ePassword1, m_ePassword2);
    setTabOrder(m_ePassword2, m_btnOk);
    setTabOrder(m_btnOk, m_btnCancel);
    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The filter handles Enter and Escape in both edits.
    m_ePassword1->installEventFilter(this);
    m_ePassword2->installEventFilter(this);
    // Every character typed or pasted stays in the entry, so the password is never silently shorter than what was
    // typed; one that a password cannot hold is named at once, and OK refuses the entry until it is gone.
    connect(m_ePassword1, &QLineEdit::textEdited, this, [this] { EntryEdited(m_ePassword1, m_refused1); });
    connect(m_ePassword2, &QLineEdit::textEdited, this, [this] { EntryEdited(m_ePassword2, m_refused2); });

    FormCreate();
    SetCaption();
    // A single entry hides the retype row before the layout is computed.
    const bool retype = m_entry == PasswordEntry::Retype;
    m_cPassword2->setVisible(retype);
    m_ePassword2->setVisible(retype);
    ApplyLayout();
    // A dialog without a parent is centred on the primary screen; one with a parent keeps Qt's
    // placement.
    if (!parentWidget())
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    m_ePassword1->setFocus();

    try {
        // The helper window passes each message to WindowMessage. A WindowError leaves m_wnd
        // unset.
        m_wnd = CreateWidgetWindow(this, "TPasswordForm", [this](HWND, UINT msg, WPARAM, LPARAM lParam) {
            return WindowMessage(msg, lParam);
        });
    } catch (const WindowError&) {
        // Without the window layer the dialog still works; it only misses language changes while open.
    }
}

TPasswordForm::~TPasswordForm() {
    WipeEdit(m_ePassword1);
    WipeEdit(m_ePassword2);
}

// Returns empty when the entry cannot convert. done has refused that case on OK, so after an
// accepted run this holds the bytes.
std::string TPasswordForm::Password() const {
    std::optional<std::string> bytes = EntryBytes(m_ePassword1);
    return bytes ? std::move(*bytes) : std::string();
}

void TPasswordForm::EntryEdited(const QLineEdit* edit, bool& refused) {
    // std::exchange stores the new state and returns the old one, so the warning comes only when
    // an entry turns bad. For example, typing a bad character warns once, more typing while it
    // stays bad is silent, and deleting it rearms the warning.
    const bool wasRefused = std::exchange(refused, !Holdable(edit));
    if (refused && !wasRefused)
        Warn(m_actBadChar);
}

void TPasswordForm::Warn(const QAction* message) {
    ShowMessageBox({AsNativeWindow(this), FromQString(message->text()), FromQString(windowTitle()), MsgButtons::Ok,
                    MsgIcon::Warning});
}

void TPasswordForm::FormCreate() {
    setWindowTitle(kDesignedCaption); // so that the caption holds the profile name once after a new language
    LocalizeForm(this);
}

void TPasswordForm::SetCaption() {
    setWindowTitle(ToQString(m_profileName) + " - " + windowTitle());
}

// The label widths come from their size hints, so longer translated captions push the edits to the
// right.
void TPasswordForm::ApplyLayout() {
    PasswordLayoutInput input;
    input.entry = m_entry;
    input.smallFonts = IsSmallFonts();
    input.pixelsPerInch = ScreenPixelsPerInchX();
    input.label1Width = m_cPassword1->sizeHint().width();
    input.label2Width = m_cPassword2->sizeHint().width();
    const PasswordLayout layout = LayOutPasswordForm(input);

    // The fixed size stops resizing, and the button panel sits along the bottom edge.
    setFixedSize(layout.clientWidth, layout.clientHeight);
    m_image->setGeometry(0, 0, layout.clientWidth, layout.imageHeight);
    m_cPassword1->move(layout.label1Left, layout.label1Top);
    m_cPassword1->adjustSize();
    m_cPassword2->move(layout.label2Left, layout.label2Top);
    m_cPassword2->adjustSize();
    m_ePassword1->setGeometry(layout.edit1Left, layout.edit1Top, layout.edit1Width, layout.editHeight);
    m_ePassword2->setGeometry(layout.edit2Left, layout.edit2Top, layout.edit2Width, layout.editHeight);
    m_panel->setGeometry(0, layout.clientHeight - layout.panelHeight, layout.clientWidth, layout.panelHeight);
    m_btnOk->setGeometry(layout.btnOkLeft, layout.buttonTop, layout.buttonWidth, layout.buttonHeight);
    m_btnCancel->setGeometry(layout.btnCancelLeft, layout.buttonTop, layout.buttonWidth, layout.buttonHeight);
}

void TPasswordForm::done(int result) {
    // FormClose: only OK checks; Cancel, Escape and the close box go at once.
    if (result == Accepted) {
        const bool retype = m_entry == PasswordEntry::Retype;
        // Returning without calling the base keeps the dialog open. The byte check comes before
        // the match check, so a bad character is named first.
        if (!Holdable(m_ePassword1) || (retype && !Holdable(m_ePassword2))) {
            Warn(m_actBadChar);
            return;
        }
        if (retype && m_ePassword1->text() != m_ePassword2->text()) {
            Warn(m_actError);
            return;
        }
    }
    QDialog::done(result);
}

bool TPasswordForm::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses in the two edits are handled here.
    if (event->type() != QEvent::KeyPress || (watched != m_ePassword1 && watched != m_ePassword2))
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
        m_btnCancel->click();
        return true;
    }
    // Other keys return false, so the edit handles typing as usual.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Enter closes with OK when there is one row; it always moves on to the next control in tab order.
    if (m_entry == PasswordEntry::Single)
        m_btnOk->click();
    focusNextChild();
    return true;
}

LRESULT TPasswordForm::WindowMessage(UINT msg, LPARAM lParam) {
    // Only a WM_COPYDATA carrying the language-changed code acts. Every message answers 0.
    if (msg != WM_COPYDATA)
        return 0;
    const auto notification = ReadNotification(lParam);
    if (notification && notification->Code == cdLanguageChanged) {
        // FormCreate resets the title and localises, SetCaption then adds the profile name, and
        // the layout follows the new widths.
        FormCreate();
        SetCaption();
        ApplyLayout(); // the new texts may need the edits further right
    }
    return 0;
}

// The dialog runs modally. Any result other than Accepted clears the password and returns false.
bool RunPasswordDialog(NativeWindow* parent, std::string_view profileName, std::string& password, PasswordEntry entry) {
    TPasswordForm form(AsWidget(parent), profileName, entry);
    if (form.exec() != QDialog::Accepted) {
        password.clear();
        return false;
    }
    password = form.Password();
    return true;
}

void InstallPasswordDialog() {
    SetPasswordDialogHandler(RunPasswordDialog);
}

} // namespace ovra
