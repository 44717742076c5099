/*
 * Builds the profile-name dialog in code: a banner, a label, one edit, and OK and Cancel buttons
 * that end the modal loop with 1 and 2. ShowUserForm runs the dialog on the stack, and while it
 * does, a file-level pointer makes the dialog reachable through UserForm. The constructor lays out
 * the widgets, runs FormCreate to translate the texts, and registers a window-layer handler. That
 * handler reruns FormCreate when a language-change notification arrives while the dialog is open.
 * An event filter routes Return and Escape in the edit to the buttons, so these keys give the same
 * exit codes as clicking.
 */
#include "editor/forms/TUserForm.h"

#include "core/NotifyRecord.h"
#include "core/forms/LocalizeWidget.h"
#include "editor/forms/EditorImages.h"
#include "platform/text/AnsiText.h"
#include "platform/ui/qt/QtText.h"
#include "platform/window/Window.h"
#include "platform/window/qt/QtMessagePump.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ovra {
namespace {

// Set only during a call of ShowUserForm; that call's scope guard clears it even when exec or the
// text conversion throws.
TUserForm* g_userForm = nullptr;

} // namespace

TUserForm::TUserForm(QWidget* parent, UserFormMode mode) : QDialog(parent), m_mode(mode) {
    setObjectName("UserForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowSystemMenuHint);
    setFixedSize(400, 180);
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    setFont(font);

    m_image = new QLabel(this);
    m_image->setObjectName("Image");
    m_image->setGeometry(0, 0, 400, 60);
    m_image->setPixmap(BannerPicture(QSize(400, 60)));
    auto* label = new QLabel("Enter profile name", this);
    label->setObjectName("cProfileName");
    label->setTextFormat(Qt::PlainText);
    label->move(56, 80);
    m_eProfileName = new QLineEdit(this);
    m_eProfileName->setObjectName("eProfileName");
    m_eProfileName->setGeometry(56, 96, 289, 21);
    m_eProfileName->installEventFilter(this);
    m_btnOk = new QPushButton("Ok", this);
    m_btnOk->setObjectName("btnOk");
    m_btnOk->setGeometry(112, 136, 81, 25);
    m_btnCancel = new QPushButton("Cancel", this);
    m_btnCancel->setObjectName("btnCancel");
    m_btnCancel->setGeometry(200, 136, 81, 25);
    // ShowUserForm tests only for 1. Closing by the title bar rejects the dialog with 0, and
    // ShowUserForm treats that like Cancel.
    connect(m_btnOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    setTabOrder(m_eProfileName, m_btnOk);
    setTabOrder(m_btnOk, m_btnCancel);
    m_eProfileName->setFocus();

    // Runs only after every widget exists, because FormCreate looks up the label by object name
    // and dereferences the result.
    FormCreate();
    try {
        m_wnd = CreateWidgetWindow(
            this, "TUserForm", [this](HWND, UINT msg, WPARAM, LPARAM lParam) { return WindowMessage(msg, lParam); });
    } catch (const WindowError&) {
        // Without the window layer the dialog still works; it only misses language changes while open.
    }
}

TUserForm::~TUserForm() = default;

void TUserForm::FormCreate() {
    LocalizeForm(this);
    // Resizing after localizing lets the label fit a translated text that may be longer than the
    // English one.
    findChild<QLabel*>("cProfileName")->adjustSize();
}

bool TUserForm::eventFilter(QObject* watched, QEvent* event) {
    // Only the name edit is watched. Returning true swallows the key, so neither the edit nor the
    // dialog's own Escape handling sees it.
    if (watched == m_eProfileName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_btnOk->click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            m_btnCancel->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Every message, handled or not, answers 0.
LRESULT TUserForm::WindowMessage(UINT msg, LPARAM lParam) {
    if (msg != WM_COPYDATA)
        return 0;
    // A packet that ReadNotification cannot read yields nothing, and the message is ignored.
    const auto notification = ReadNotification(lParam);
    if (notification && notification->Code == cdLanguageChanged)
        FormCreate();
    return 0;
}

int ShowUserForm(QWidget* parent, UserFormMode mode, const std::string& caption, std::string& name) {
    TUserForm form(parent, mode);
    g_userForm = &form;
    struct Reset {
        ~Reset() { g_userForm = nullptr; }
    } reset;
    // Only Rename prefills the edit; the other modes start empty.
    if (mode == UserFormMode::Rename)
        form.NameEdit()->setText(DataToQString(name));
    form.setWindowTitle(ToQString(caption));
    // Any code other than 1, including 0 from closing the window, counts as Cancel.
    const int result = form.exec() == 1 ? 1 : 2;
    // A character the code page lacks stays recognisable, so that the name can be refused, not misspelt.
    name = Trim(DataFromQString(form.NameEdit()->text()));
    return result;
}

TUserForm* UserForm() {
    return g_userForm;
}

} // namespace ovra
