/*
 * Builds the password generator dialog in code at fixed positions, localizes it and fills the
 * password box once at creation. After that, Generate reads the controls into PassGenOptions and
 * writes a new password drawn from the form's RandomSource. A press on the password box starts a
 * text drag instead of editing, and a filter on the length box drops typed characters other than
 * digits. The single process-wide dialog is tracked through g_form.
 */
#include "browser/passgen/TPassGenForm.h"

#include "browser/dragdrop/DragPayload.h"
#include "core/forms/LocalizeWidget.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/QtUi.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>

namespace ovra {
namespace {

// QPointer turns null once the dialog is destroyed, so after a close ShowPassGenForm makes a new
// one.
QPointer<TPassGenForm> g_form;

// With no width given, the widget is sized to its content and keeps that size; otherwise the given
// rectangle is used.
template <class W> W* Place(W* widget, const char* name, int left, int top, int width = -1, int height = -1) {
    widget->setObjectName(name);
    if (width < 0) {
        widget->adjustSize();
        width = widget->width();
        height = widget->height();
    }
    widget->setGeometry(left, top, width, height);
    return widget;
}

// Only the digits 0 to 9 may be typed into the length box; every other character, Backspace included, is
// dropped. Keys that type nothing (the arrows of the up-down control, Delete) pass.
bool IsRefusedLengthKey(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Backspace)
        return true;
    if (key.key() == Qt::Key_Delete)
        return false;
    const QString text = key.text();
    // Keys with empty text, such as the arrows, pass; a key whose text is "5" passes, while "a" is
    // refused.
    return !text.isEmpty() && !(text.size() == 1 && text[0] >= '0' && text[0] <= '9');
}

} // namespace

TPassGenForm::TPassGenForm(QWidget* parent, std::unique_ptr<RandomSource> random)
    : QDialog(parent), m_random(random ? std::move(random) : std::make_unique<SystemRandom>()) {
    setObjectName("PassGenForm");
    setWindowTitle("Password Generator");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    QFont formFont("MS Sans Serif");
    formFont.setPointSize(8);
    setFont(formFont);
    setFixedSize(353, 133);

    Place(new QLabel("Password Length", this), "lLength", 8, 8);
    // The edit box and its up-down control are one spin box here; its text box keeps the edit box's name.
    m_length = Place(new QSpinBox(this), "udLength", 8, 24, 105, 21);
    m_length->setRange(kMinPasswordLength, kMaxPasswordLength);
    // This value is replaced by 8 in FormCreate, which then generates the first password.
    m_length->setValue(1);
    m_length->findChild<QLineEdit*>()->setObjectName("Edit1");
    m_length->installEventFilter(this);
    m_length->findChild<QLineEdit*>()->installEventFilter(this);
    auto* generate = Place(new QPushButton("Generate", this), "bGenerate", 8, 50, 105, 31);
    connect(generate, &QPushButton::clicked, this, [this] { bGenerateClick(); });

    auto* caseBox = Place(new QGroupBox("Case", this), "gbCase", 120, 8, 105, 73);
    m_upper = Place(new QRadioButton("Upper Case", caseBox), "rbUpper", 16, 16);
    m_lower = Place(new QRadioButton("Lower Case", caseBox), "rbLower", 16, 32);
    m_misc = Place(new QRadioButton("Misc", caseBox), "rbMisc", 16, 48);
    m_misc->setChecked(true);
    auto* setBox = Place(new QGroupBox("Set of Char", this), "gbSet", 232, 8, 113, 73);
    m_digit = Place(new QCheckBox("0..9", setBox), "cbDigit", 16, 16);
    m_alpha = Place(new QCheckBox("A..Z", setBox), "cbAlpha", 16, 32);
    m_symbols = Place(new QCheckBox("Symbols", setBox), "cbSymbols", 16, 48);
    m_digit->setChecked(true);
    m_alpha->setChecked(true);
    // The buttons keep the form's normal weight; only the group captions turn bold.
    QFont buttonFont = formFont;
    buttonFont.setBold(false);
    for (QWidget* button :
         {static_cast<QWidget*>(m_upper), static_cast<QWidget*>(m_lower), static_cast<QWidget*>(m_misc),
          static_cast<QWidget*>(m_digit), static_cast<QWidget*>(m_alpha), static_cast<QWidget*>(m_symbols)})
        button->setFont(buttonFont);

    Place(new QLabel("Drag and Drop Password", this), "lPassword", 8, 88);
    m_password = Place(new QLineEdit(this), "ePassword", 8, 104, 337, 21);
    m_password->setCursor(Qt::PointingHandCursor);
    m_password->installEventFilter(this);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TPassGenForm::~TPassGenForm() {
    // Only the recorded window clears the pointer, so destroying another instance leaves the open
    // one reachable.
    if (g_form == this)
        g_form = nullptr;
}

void TPassGenForm::FormCreate() {
    LocalizeForm(this);
    // Only group boxes directly under the dialog turn bold; the buttons inside were given a
    // non-bold font of their own, so they do not take it up.
    for (QGroupBox* group : findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        QFont bold = group->font();
        bold.setBold(true);
        group->setFont(bold);
    }
    m_length->setValue(8);
    // The first password comes from the defaults: length 8, mixed case, digits and letters.
    bGenerateClick();
}

PassGenOptions TPassGenForm::Options() const {
    PassGenOptions options;
    options.length = m_length->value();
    options.letterCase = m_upper->isChecked()   ? LetterCase::Upper
                         : m_lower->isChecked() ? LetterCase::Lower
                                                : LetterCase::Misc;
    options.digits = m_digit->isChecked();
    options.alpha = m_alpha->isChecked();
    options.symbols = m_symbols->isChecked();
    return options;
}

void TPassGenForm::bGenerateClick() {
    try {
        m_password->setText(ToQString(GeneratePassword(Options(), *m_random)));
    } catch (const std::exception& error) {
        m_password->clear();
        MessageBoxRequest box{AsNativeWindow(this), error.what(), "Error", MsgButtons::Ok, MsgIcon::Error};
        (void)ShowMessageBox(box);
    }
}

bool TPassGenForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_password && event->type() == QEvent::MouseButtonPress) {
        // Any button starts the drag; one that is not the left button ends it at once.
        (void)DragText(AsNativeWindow(this), FromQString(m_password->text()), FromQString(m_password->text()));
        // Returning true keeps the press from the line edit, so its text cannot be selected or
        // edited with the mouse.
        return true;
    }
    const bool lengthBox = watched == m_length || watched == m_length->findChild<QLineEdit*>();
    if (lengthBox && event->type() == QEvent::KeyPress)
        return IsRefusedLengthKey(*static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

TPassGenForm* ShowPassGenForm(QWidget* parent) {
    if (!g_form)
        g_form = new TPassGenForm(parent);
    g_form->show();
    g_form->raise();
    g_form->activateWindow();
    return g_form;
}

TPassGenForm* PassGenForm() {
    return g_form;
}

} // namespace ovra
