// The pages of the main window: built from the page table, kept in step with the editor's model, and the
// keyboard and mouse behaviour of their fields.

#include "core/StartupPaths.h"
#include "core/SystemRoutines.h"
#include "editor/PageLayout.h"
#include "editor/forms/TProfilesForm.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/QtUi.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

namespace ovra {
namespace {

using Kind = ProfileFieldKind;

// The designed caption of a key's label: its words apart ("SocialSecurityNo" -> "Social Security No"), with the
// few captions that say more than the key.
QString LabelCaption(std::string_view key) {
    if (key == "CountyStateRegion")
        return "County/State/Region";
    if (key == "House")
        return "House Number";
    if (key == "PostCode")
        return "PostCode";
    if (key == "MSNID")
        return "MSN ID";
    QString caption;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        const bool upper = std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c));
        const bool prevLower = i > 0 && std::islower(static_cast<unsigned char>(key[i - 1]));
        const bool nextLower = i + 1 < key.size() && std::islower(static_cast<unsigned char>(key[i + 1]));
        const bool prevUpper = i > 0 && std::isupper(static_cast<unsigned char>(key[i - 1]));
        if (i > 0 && upper && (prevLower || (prevUpper && nextLower)))
            caption += ' ';
        caption += QChar(c);
    }
    return caption;
}

// Profile texts keep CR LF line breaks, while Qt's text widgets use bare newlines; these two
// convert on the way into and out of the memos.
QString FromCrLf(const std::string& text) {
    return DataToQString(text).replace("\r\n", "\n");
}
std::string ToCrLf(const QString& text) {
    return DataFromQString(QString(text).replace("\n", "\r\n"));
}

QDate ToQDate(CalendarDate date) {
    return QDate(date.year, date.month, date.day);
}

// Object names carry the prefixes the window relies on: FieldEvent tests a leading 'c', 'e' or
// '_', and ShowSummary finds its fields by name.
template <class T> T* Named(T* widget, const std::string& name) {
    widget->setObjectName(QString::fromStdString(name));
    return widget;
}

QLabel* MakeLabel(QWidget* page, const std::string& name, const QString& text) {
    auto* label = Named(new QLabel(text, page), name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Only tints the background; the callers make the field read-only themselves.
void MakeReadOnly(QWidget* field) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, QColor(255, 251, 240)); // cream
    field->setPalette(palette);
}

// The fields that the window composes from others, on their button or when they get the focus while empty.
struct ComposedField {
    std::string_view key;
    const char* button;
    const char* hint;
    void (ProfilesEditor::*compose)();
};
// FieldEvent and BuildDataPage find these by key through FindComposed, which returns null for any
// other key.
const ComposedField kComposedFields[] = {
    {"Age", "sbAge", "Calculate your age", &ProfilesEditor::ComputeAge},
    {"AddressLine1", "sbAddress1", "Fill Address Line 1", &ProfilesEditor::ComposeAddressLine1},
    {"AddressLine2", "sbAddress2", "Fill Address Line 2", &ProfilesEditor::ComposeAddressLine2},
};

const ComposedField* FindComposed(std::string_view key) {
    for (const ComposedField& field : kComposedFields)
        if (field.key == key)
            return &field;
    return nullptr;
}

// The control after `field` in tab order that takes the focus.
QWidget* NextInTabOrder(QWidget* field) {
    QWidget* next = field->nextInFocusChain();
    while (next != field &&
           (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled() || !next->isVisible() || next->focusProxy()))
        next = next->nextInFocusChain();
    return next;
}

} // namespace

// Tab index 0 is Summary and the data pages follow in DataPages order, which the constructor's
// index 1 and ShowSummary's index check rely on. A section missing from kTitles makes at() throw
// while the window is built.
void TProfilesForm::BuildPages() {
    m_pages = new QTabWidget(centralWidget());
    m_pages->setObjectName("Pages");
    m_pages->setGeometry(192, 40, 513, 393);
    m_pages->setUsesScrollButtons(true);
    // The nine tabs share one row (the designed window wraps them into several), so they are kept narrow.
    m_pages->setStyleSheet("QTabBar::tab { padding: 4px 3px; font-size: 10px; }");
    m_pages->addTab(BuildSummaryPage(), "Summary");
    for (const DataPage& page : DataPages()) {
        static const std::map<std::string_view, const char*> kTitles = {
            {"Personal", "Personal"}, {"Contact", "Contact"},        {"Address", "Address"},
            {"Business", "Business"}, {"CreditCard", "Credit Card"}, {"BankAccount", "Bank Account"},
            {"Privacy", "Privacy"},   {"Custom", "Custom"}};
        m_pages->addTab(BuildDataPage(page), kTitles.at(page.section));
    }
    // Summary is refilled on switching to it, since ShowSummary does nothing while another tab is
    // shown.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { ShowSummary(); });
}

// Rows 0 and 1 are one-line fields, and rows 2 and 3 are memos sharing the spare height.
// ShowSummary looks the fields up by their "e" names. None is connected to the editor, so they
// only show values.
QWidget* TProfilesForm::BuildSummaryPage() {
    auto* page = Named(new QWidget, "tsSummary");
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(4);
    const std::pair<const char*, const char*> rows[] = {
        {"FullName", "Full Name"}, {"Job", "Job"}, {"Contact", "Contact"}, {"Address", "Address"}};
    int row = 0;
    for (const auto& [key, caption] : rows) {
        grid->addWidget(MakeLabel(page, std::string("c") + key, caption), row, 0, Qt::AlignTop);
        QWidget* field;
        if (row < 2) {
            auto* edit = new QLineEdit(page);
            edit->setReadOnly(true);
            field = edit;
        } else {
            auto* memo = new QPlainTextEdit(page);
            memo->setReadOnly(true);
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            field = memo;
        }
        MakeReadOnly(field);
        field->installEventFilter(this); // for the window's shortcuts
        grid->addWidget(Named(field, std::string("e") + key), row, 1);
        ++row;
    }
    grid->setRowStretch(2, 1);
    grid->setRowStretch(3, 1);
    return page;
}

// Each field gets one grid row: the label in column 0, the editor in column 1, and a list's
// language button or a composed field's '=' button in column 2. Editors are registered in m_fields
// as "e" + key and phone codes as "_" + key, and ShowPages and ShowLists look these names up with
// at().
QWidget* TProfilesForm::BuildDataPage(const DataPage& data) {
    auto* page = Named(new QWidget, "ts" + std::string(data.section));
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const PageField& field : data.fields) {
        const std::string key(field.key);
        QLabel* label = MakeLabel(page, "c" + key, LabelCaption(key));
        // The label's filter lets a double-click start the tools program, passing the label's "c"
        // name.
        label->installEventFilter(this);
        grid->addWidget(label, row, 0, field.kind == Kind::Memo ? Qt::AlignTop : Qt::Alignment());
        QWidget* editor = nullptr;
        switch (field.kind) {
        // An editable list accepts free text but never adds it to its items (NoInsert). Keys and
        // double-clicks arrive at its inner line edit, so the filter goes there, and FieldEvent
        // maps them back to the combo.
        case Kind::List: {
            auto* combo = Named(new QComboBox(page), "e" + key);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->lineEdit()->installEventFilter(this);
            editor = combo;
            auto* button = Named(new QToolButton(page), "sb" + key);
            button->setText("...");
            button->setFocusPolicy(Qt::NoFocus);
            button->setToolTip("Change list language");
            // The language menu stays empty until ShowLists fills it, and it is stored under its
            // "pm" name, the key ShowLists uses.
            auto* menu = Named(new QMenu(this), "pm" + key);
            m_listMenus[menu->objectName().toStdString()] = menu;
            connect(button, &QToolButton::clicked, this,
                    [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
            grid->addWidget(button, row, 2);
            break;
        }
        case Kind::Date: {
            auto* date = Named(new QDateEdit(page), "e" + key);
            date->setCalendarPopup(true);
            date->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
            editor = date;
            break;
        }
        case Kind::Memo: {
            auto* memo = Named(new QPlainTextEdit(page), "e" + key);
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            editor = memo;
            break;
        }
        default: {
            auto* edit = Named(new QLineEdit(page), "e" + key);
            editor = edit;
        }
        }
        // A phone gets a 60-pixel code field in front of its number. Tab goes from the code to the
        // number, and the code's edits reach the editor as a code through the "_" prefix.
        if (field.kind == Kind::Phone) {
            auto* code = Named(new QLineEdit(page), "_" + key);
            code->setFixedWidth(60);
            auto* both = new QHBoxLayout;
            both->addWidget(code);
            both->addWidget(editor);
            grid->addLayout(both, row, 1);
            QWidget::setTabOrder(code, editor);
            ConnectField(code, "_" + key);
            m_fields["_" + key] = code;
        } else {
            grid->addWidget(editor, row, 1);
        }
        ConnectField(editor, key);
        m_fields["e" + key] = editor;
        // Marks whether Enter in this field moves to the next page rather than to the next field.
        m_lastOfPage[editor] = field.lastOfPage;
        if (const ComposedField* composed = FindComposed(key)) {
            auto* button = Named(new QToolButton(page), composed->button);
            button->setText("=");
            button->setFocusPolicy(Qt::NoFocus);
            button->setToolTip(composed->hint);
            connect(button, &QToolButton::clicked, this,
                    [this, composed] { Run([&] { (m_editor.get()->*composed->compose)(); }); });
            grid->addWidget(button, row, 2);
        }
        ++row;
    }
    // A final memo takes the spare height itself; otherwise an empty stretching row below keeps
    // the fields at the top.
    if (data.fields.back().kind != Kind::Memo)
        grid->setRowStretch(row, 1);
    return page;
}

// `key` is taken by value so the leading '_' can be stripped, and each slot keeps its own copy.
// Edits reach the editor only through these signals, and ShowPages blocks them, so filling fields
// from the model is not counted as an edit.
void TProfilesForm::ConnectField(QWidget* field, std::string key) {
    field->installEventFilter(this);
    const bool code = key.front() == '_';
    if (code)
        key.erase(0, 1);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        connect(edit, &QLineEdit::textChanged, this, [this, key, code](const QString& text) {
            if (code)
                m_editor->EditCode(key, DataFromQString(text));
            else
                m_editor->EditText(key, DataFromQString(text));
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(field)) {
        connect(combo, &QComboBox::editTextChanged, this,
                [this, key](const QString& text) { m_editor->EditText(key, DataFromQString(text)); });
    } else if (auto* date = qobject_cast<QDateEdit*>(field)) {
        connect(date, &QDateEdit::dateChanged, this, [this, key](QDate d) {
            m_editor->EditDate(key, {d.day(), d.month(), d.year()});
        });
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) {
        connect(memo, &QPlainTextEdit::textChanged, this,
                [this, key, memo] { m_editor->EditText(key, ToCrLf(memo->toPlainText())); });
    }
}

// Each DataPages field must have its "e" widget, or at() throws. For a list, a text matching no
// item leaves the index at -1, yet setEditText still shows that text.
void TProfilesForm::ShowPages() {
    const PageValues& values = m_editor->Values();
    for (const DataPage& page : DataPages()) {
        for (const PageField& field : page.fields) {
            const std::string key(field.key);
            QWidget* widget = m_fields.at("e" + key);
            const QSignalBlocker block(widget);
            if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
                edit->setText(DataToQString(values.Text(key)));
                if (field.kind == Kind::Phone) {
                    auto* code = static_cast<QLineEdit*>(m_fields.at("_" + key));
                    const QSignalBlocker blockCode(code);
                    code->setText(DataToQString(values.Code(key)));
                }
            } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                const QString text = DataToQString(values.Text(key));
                const int index = combo->findText(text, Qt::MatchExactly);
                combo->setCurrentIndex(index);
                combo->setEditText(text);
            } else if (auto* date = qobject_cast<QDateEdit*>(widget)) {
                date->setDate(ToQDate(values.Date(key)));
            } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
                memo->setPlainText(FromCrLf(values.Text(key)));
            }
        }
    }
    ShowSummary();
}

// Nothing is done while another tab is shown; the tab-change handler calls this again when Summary
// is chosen.
void TProfilesForm::ShowSummary() {
    if (m_pages->currentIndex() != 0)
        return;
    const SummaryPage summary = m_editor->Summary();
    findChild<QLineEdit*>("eFullName")->setText(DataToQString(summary.fullName));
    findChild<QLineEdit*>("eJob")->setText(DataToQString(summary.job));
    findChild<QPlainTextEdit*>("eContact")->setPlainText(FromCrLf(summary.contact));
    findChild<QPlainTextEdit*>("eAddress")->setPlainText(FromCrLf(summary.address));
}

// Refills every list while keeping what the user typed: the text is saved, the items replaced and
// the text restored, with signals blocked so the editor sees no edit. QMenu::clear deletes the
// menu's own actions with their connections, so each call rebuilds the language items from
// scratch, checking the one the editor reports.
void TProfilesForm::ShowLists() {
    const ListContents& lists = m_editor->Lists();
    for (std::string_view list : ListNames()) {
        auto* combo = static_cast<QComboBox*>(m_fields.at("e" + std::string(list)));
        {
            const QSignalBlocker block(combo);
            const QString text = combo->currentText();
            combo->clear();
            for (const std::string& entry : lists.Entries(list))
                combo->addItem(ToQString(entry));
            combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
            combo->setEditText(text);
        }
        QMenu* menu = m_listMenus.at("pm" + std::string(list));
        menu->clear();
        for (const std::string& language : lists.Languages(list)) {
            QAction* item = menu->addAction(ToQString(language));
            item->setToolTip(ToQString(language));
            item->setCheckable(true);
            item->setChecked(language == lists.Checked(list));
            connect(item, &QAction::triggered, this,
                    [this, list, language] { Run([&] { m_editor->ChooseListLanguage(list, language); }); });
        }
    }
}

// Filters events for the page fields, labels and gradient; returning true consumes the event.
bool TProfilesForm::FieldEvent(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    if (event->type() == QEvent::MouseButtonDblClick) {
        // A double-click in a list's text opens its drop-down.
        if (auto* combo = qobject_cast<QComboBox*>(widget->parentWidget()); combo && widget == combo->lineEdit()) {
            combo->showPopup();
            return true;
        }
        if (qobject_cast<QLabel*>(widget) && (widget == m_imgGrad || widget->objectName().startsWith('c'))) {
            // The tools program lies outside the system; a start that fails shows the system's error.
            ExecFile(AsNativeWindow(this), "", "OvraTools.exe", FromQString(widget->objectName()), DllPath(),
                     kShowNormal);
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // The window's commands keep their keys in a field too (a text field would take Ctrl+Insert to copy and
        // Ctrl+Delete to delete a word); a disabled command leaves the key to the field.
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const auto& [name, action] : m_actions) {
            if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == pressed) {
                // Ignoring the override while consuming it stops the field from claiming the key,
                // so the window's shortcut fires instead.
                event->ignore();
                return true;
            }
        }
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        // A composed field composes itself when it gets the focus while empty.
        const ComposedField* composed = FindComposed(FromQString(widget->objectName().mid(1)));
        auto* edit = qobject_cast<QLineEdit*>(widget);
        // mid(1) drops the one-letter prefix, and requiring 'e' keeps a label or phone code with
        // the same key from composing.
        if (composed && edit && edit->text().isEmpty() && widget->objectName().startsWith('e'))
            Run([&] { (m_editor.get()->*composed->compose)(); });
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    QWidget* field = widget;
    // A list's Enter arrives at its inner line edit, while m_lastOfPage is keyed by the combo.
    if (auto* combo = qobject_cast<QComboBox*>(widget->parentWidget()); combo && widget == combo->lineEdit())
        field = combo;
    const auto last = m_lastOfPage.find(field);
    // Only page editors and phone codes move on; the Summary fields and the rest keep Enter.
    if (last == m_lastOfPage.end() && !field->objectName().startsWith('_'))
        return false;
    if (qobject_cast<QPlainTextEdit*>(field))
        return false; // the memo keeps Enter for its lines
    // The last field of a page opens the next tab. Other fields, including phone codes (never in
    // m_lastOfPage), pass the focus to the next control in tab order, so a code's Enter goes to
    // its number.
    if (last != m_lastOfPage.end() && last->second)
        m_pages->setCurrentIndex(m_pages->currentIndex() + 1);
    else
        NextInTabOrder(field)->setFocus(Qt::TabFocusReason);
    return true;
}

} // namespace ovra
