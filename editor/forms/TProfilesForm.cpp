/*
 * Builds the profiles window in code and connects it to a ProfilesEditor, which holds the model
 * and calls back through the EditorView methods to redraw. The constructor lays out the client
 * area, creates the editor with this window as its view, and builds the commands, tree and pages.
 * It then localizes them and only after that lets the editor create its state. Commands and clicks
 * go to the editor through Run, which turns a thrown std::exception into an error box. A native
 * window registered last receives language-change notifications, which relocalize the window and
 * reload the lists.
 */
#include "editor/forms/TProfilesForm.h"

#include "core/NotifyRecord.h"
#include "core/OvraConst.h"
#include "core/StartupPaths.h"
#include "core/SystemRoutines.h"
#include "core/forms/LocalizeWidget.h"
#include "editor/ProgramStart.h"
#include "editor/forms/EditorImages.h"
#include "editor/forms/TUserForm.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/QtUi.h"
#include "platform/window/Window.h"
#include "platform/window/qt/QtMessagePump.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace ovra {
namespace {

// The client area as designed; the status bar takes the bottom of it.
constexpr QSize kClientSize(706, 486);

// `image` indexes ImageListPicture, with -1 for no icon; an empty shortcut keeps the action off
// the window, so it has no key.
struct ActionDef {
    const char* name;
    const char* caption;
    const char* hint;
    QKeySequence shortcut;
    int image; // -1: none
};

// The names are the keys of m_actions that the code below looks up. actTopItemName runs no
// command: its text only supplies Caption(TopItemName) for the tree's root.
const ActionDef kActions[] = {
    {"actNew", "New profile", "Create new profile", QKeySequence(Qt::CTRL | Qt::Key_Insert), 7},
    {"actDel", "Delete profile", "Delete profile", QKeySequence(Qt::CTRL | Qt::Key_Delete), 9},
    {"actCopy", "Copy profile", "Copy profile", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), 11},
    {"actRename", "Rename profile", "Rename profile", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N), 13},
    {"actLock", "Lock profile", "Lock/Unlock profile", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L), 15},
    {"actSetActive", "Set Active", "Set current profile", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A), -1},
    {"actTopItemName", "Profiles", "", QKeySequence(), -1},
};

// `y` is the offset below the top margin of 8, in steps of 27, the button height: offsets 0, 27,
// 54 and 81 give tops 8, 35, 62 and 89. NoFocus keeps the focus in the field being edited when the
// button is clicked.
QPushButton* SpeedButton(QWidget* parent, const char* name, const char* hint, int y) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setGeometry(3, 8 + y, 28, 27);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TProfilesForm::TProfilesForm(std::optional<std::string> handedOverEntry, ProfileFileSystem& files) {
    setObjectName("ProfilesForm");
    setWindowTitle("Profiles Editor");
    setWindowIcon(QIcon(ImageListPicture(2)));
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(kClientSize);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    auto* client = new QWidget(this);
    client->setObjectName("Client");
    setCentralWidget(client);
    statusBar()->setObjectName("StatusBar");
    statusBar()->setSizeGripEnabled(false);

    m_editor = std::make_unique<ProfilesEditor>(static_cast<EditorView&>(*this), files);
    BuildCommands();
    BuildTree();
    BuildPages();

    // The banner text label lies over the gradient label and lets the mouse through, so a
    // double-click reaches m_imgGrad's filter, which starts the tools program; showEvent draws the
    // gradient once the label's size is final.
    m_imgGrad = new QLabel(client);
    m_imgGrad->setObjectName("imgGrad");
    m_imgGrad->setGeometry(192, 8, 513, 25);
    m_imgGrad->installEventFilter(this);
    m_labelTree = new QLabel(client);
    m_labelTree->setObjectName("LabelTree");
    m_labelTree->setTextFormat(Qt::PlainText);
    m_labelTree->setGeometry(200, 8, 500, 25);
    QFont bannerFont("Verdana");
    bannerFont.setPixelSize(20); // the designed 24 pixels of cell height
    bannerFont.setBold(true);
    m_labelTree->setFont(bannerFont);
    m_labelTree->setStyleSheet("color: white; background: transparent;");
    m_labelTree->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_btnSave = new QPushButton("Save", client);
    m_btnSave->setObjectName("btnSave");
    m_btnSave->setToolTip("Save changes for current profile");
    m_btnSave->setGeometry(542, 438, 75, 25);
    m_btnClose = new QPushButton("Close", client);
    m_btnClose->setObjectName("btnClose");
    m_btnClose->setToolTip("Close Profiles window");
    m_btnClose->setGeometry(626, 438, 75, 25);
    connect(m_btnSave, &QPushButton::clicked, this, [this] { Run([this] { m_editor->SaveSelected(); }); });
    // close() goes through closeEvent, so the editor's Close runs for this button, for Escape and
    // for the title bar alike.
    connect(m_btnClose, &QPushButton::clicked, this, &QWidget::close);
    // Escape anywhere closes the window (saving the shown profile), as a dialog key of the window.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // Localize comes first so the captions the editor reads through Caption are already
    // translated, and Create runs only once every control exists, since the view methods it may
    // call fill them.
    Localize();
    m_editor->Create(std::move(handedOverEntry));
    // Index 1 is the first data page; index 0 is Summary, added first in BuildPages.
    m_pages->setCurrentIndex(1);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    try {
        m_wnd = CreateWidgetWindow(this, kProfilesFormClass, [this](HWND, UINT msg, WPARAM, LPARAM lParam) {
            return WindowMessage(msg, lParam);
        });
    } catch (const WindowError&) {
        // Without the window layer the program still edits; it only misses language changes and a second start.
    }
}

TProfilesForm::~TProfilesForm() = default;

// Only std::exception and its subclasses become the error box; any other throw passes on to the
// caller.
void TProfilesForm::Run(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        ShowMessageBox({AsNativeWindow(this), error.what(), std::string(OvraConst::ApplicationTitle), MsgButtons::Ok,
                        MsgIcon::Error});
    }
}

// Called again on each language change, so the status tips are recopied from the freshly
// translated tooltips.
void TProfilesForm::Localize() {
    LocalizeForm(this);
    // The status bar shows the hint of whatever the pointer rests on.
    for (QWidget* widget : findChildren<QWidget*>())
        widget->setStatusTip(widget->toolTip());
    for (auto& [name, action] : m_actions)
        action->setStatusTip(action->toolTip());
}

void TProfilesForm::BuildCommands() {
    QWidget* client = centralWidget();
    for (const ActionDef& def : kActions) {
        auto* action = new QAction(def.caption, this);
        action->setObjectName(def.name);
        action->setToolTip(def.hint);
        // WindowShortcut makes the key work from any child of the window; FieldEvent keeps the
        // fields from taking it for themselves.
        if (!def.shortcut.isEmpty()) {
            action->setShortcut(def.shortcut);
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
        }
        if (def.image >= 0)
            action->setIcon(QIcon(ImageListPicture(def.image)));
        m_actions[def.name] = action;
    }
    // `command` is copied into each slot, so the inner by-reference lambda reads it only while
    // that slot runs.
    const auto run = [this](const char* name, void (ProfilesEditor::*command)()) {
        connect(m_actions[name], &QAction::triggered, this,
                [this, command] { Run([&] { (m_editor.get()->*command)(); }); });
    };
    run("actNew", &ProfilesEditor::New);
    run("actDel", &ProfilesEditor::Delete);
    run("actCopy", &ProfilesEditor::Copy);
    run("actRename", &ProfilesEditor::Rename);
    run("actLock", &ProfilesEditor::Lock);
    run("actSetActive", &ProfilesEditor::SetActive);
    // The check shows whether the selected profile is the current one; it is refreshed just before
    // the menu opens, not when the selection changes.
    m_actions["actSetActive"]->setCheckable(true);

    // The lock button's icon is set by ShowState, to the closed or open lock of the selected
    // profile.
    m_sbNew = SpeedButton(client, "sbNew", "New profile", 0);
    m_sbDel = SpeedButton(client, "sbDel", "Delete profile", 27);
    m_sbCopy = SpeedButton(client, "sbCopy", "Copy profile", 54);
    m_sbLock = SpeedButton(client, "sbLock", "Lock profile", 81);
    m_sbNew->setIcon(QIcon(ImageListPicture(7)));
    m_sbDel->setIcon(QIcon(ImageListPicture(9)));
    m_sbCopy->setIcon(QIcon(ImageListPicture(11)));
    // The New button works whatever is selected; the action only while a node is.
    connect(m_sbNew, &QPushButton::clicked, this, [this] { Run([this] { m_editor->New(); }); });
    // These buttons fire the actions, so they share their handlers; ShowState enables the buttons
    // and the actions together.
    connect(m_sbDel, &QPushButton::clicked, m_actions["actDel"], &QAction::trigger);
    connect(m_sbCopy, &QPushButton::clicked, m_actions["actCopy"], &QAction::trigger);
    connect(m_sbLock, &QPushButton::clicked, m_actions["actLock"], &QAction::trigger);

    m_profileMenu = new QMenu(this);
    m_profileMenu->setObjectName("ProfileMenu");
    for (const char* name : {"actNew", "actDel", "actCopy", "actRename"})
        m_profileMenu->addAction(m_actions[name]);
    m_profileMenu->addSeparator();
    m_profileMenu->addAction(m_actions["actSetActive"]);
    connect(m_profileMenu, &QMenu::aboutToShow, this,
            [this] { m_actions["actSetActive"]->setChecked(m_editor->SelectedIsCurrent()); });
}

// Presses on the viewport are taken by the event filter (TreeMouseDown), so currentItemChanged
// mainly follows the keyboard. Both map the root to node 0 and child i to i + 1, the order in
// which ShowTree builds them.
void TProfilesForm::BuildTree() {
    m_tree = new QTreeWidget(centralWidget());
    m_tree->setObjectName("Tree");
    m_tree->setToolTip("Profile list");
    m_tree->setGeometry(34, 8, 153, 457 - 20);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setItemsExpandable(false);
    m_tree->setIndentation(12);
    QFont treeFont = m_tree->font();
    treeFont.setPixelSize(13);
    m_tree->setFont(treeFont);
    m_tree->viewport()->installEventFilter(this);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item)
            return;
        const std::size_t index = item->parent() ? m_tree->topLevelItem(0)->indexOfChild(item) + 1 : 0;
        Run([&] { m_editor->Select(index); });
    });
}

// A click below the items selects nothing (an empty index). The press never reaches the tree, so
// the focus is set by hand, and Select runs before the menu pops up so the menu acts on the
// clicked node.
void TProfilesForm::TreeMouseDown(QMouseEvent* event) {
    QTreeWidgetItem* item = m_tree->itemAt(event->position().toPoint());
    std::optional<std::size_t> index;
    if (item)
        index = item->parent() ? static_cast<std::size_t>(m_tree->topLevelItem(0)->indexOfChild(item) + 1) : 0;
    m_tree->setFocus(Qt::MouseFocusReason);
    Run([&] { m_editor->Select(index); });
    if (event->button() == Qt::RightButton)
        m_profileMenu->popup(event->globalPosition().toPoint());
}

bool TProfilesForm::AskProfileName(UserFormMode mode, const std::string& caption, std::string& name) {
    return ShowUserForm(this, mode, caption, name) == 1;
}

NativeWindow* TProfilesForm::Owner() {
    return AsNativeWindow(this);
}

// The texts come from the actions, so the editor gets them translated; a value outside the enum
// gives an empty string.
std::string TProfilesForm::Caption(EditorCaption which) const {
    const auto action = [this](const char* name) { return FromQString(m_actions.at(name)->text()); };
    switch (which) {
    case EditorCaption::Window:
        return FromQString(windowTitle());
    case EditorCaption::New:
        return action("actNew");
    case EditorCaption::Delete:
        return action("actDel");
    case EditorCaption::Copy:
        return action("actCopy");
    case EditorCaption::Rename:
        return action("actRename");
    case EditorCaption::TopItemName:
        return action("actTopItemName");
    }
    return {};
}

// The blocker stops clear and setCurrentItem from firing currentItemChanged, which would call
// Select back into the editor. items[i] is node i, so the selected index maps straight to its
// item; nodes must hold at least the root.
void TProfilesForm::ShowTree() {
    const QSignalBlocker block(m_tree);
    m_tree->clear();
    const auto& nodes = m_editor->Nodes();
    auto* root = new QTreeWidgetItem(m_tree, {ToQString(nodes.front().caption)});
    root->setIcon(0, NodeIcon(NodeImage::Root));
    std::vector<QTreeWidgetItem*> items{root};
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        items.push_back(new QTreeWidgetItem(root, {ToQString(nodes[i].caption)}));
        items.back()->setIcon(0, NodeIcon(nodes[i].image));
    }
    m_tree->expandAll();
    if (const auto selected = m_editor->Selected())
        m_tree->setCurrentItem(items[*selected]);
    else
        m_tree->setCurrentItem(nullptr);
}

// Only each page's direct children are switched: the labels, fields and side buttons built on it,
// Summary's included. The list menus belong to the window and are not affected.
void TProfilesForm::ShowState() {
    const ControlState& controls = m_editor->Controls();
    m_btnSave->setEnabled(m_editor->SaveEnabled());
    m_sbLock->setIcon(QIcon(LockPicture(m_editor->IsLocked())));
    m_labelTree->setText(ToQString(m_editor->BannerName()));
    for (int i = 0; i < m_pages->count(); ++i)
        for (QWidget* control : m_pages->widget(i)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            control->setEnabled(controls.fields);
    m_actions["actNew"]->setEnabled(controls.newCommand);
    for (const char* name : {"actDel", "actRename", "actCopy", "actLock", "actSetActive"})
        m_actions[name]->setEnabled(controls.profileCommands);
    for (QPushButton* button : {m_sbDel, m_sbCopy, m_sbLock})
        button->setEnabled(controls.profileCommands);
}

// FirstActivation runs once, after a zero-delay timer, so the window is already shown when it
// runs.
void TProfilesForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    m_imgGrad->setPixmap(GradientPicture(m_imgGrad->size()));
    if (m_firstActivation) {
        m_firstActivation = false;
        QTimer::singleShot(0, this, [this] { Run([this] { m_editor->FirstActivation(); }); });
    }
}

void TProfilesForm::closeEvent(QCloseEvent* event) {
    try {
        m_editor->Close();
        event->accept();
    } catch (const std::exception& error) {
        // The edits stay on the pages: the window stays open so that nothing is lost.
        event->ignore();
        ShowMessageBox({AsNativeWindow(this), error.what(), std::string(OvraConst::ApplicationTitle), MsgButtons::Ok,
                        MsgIcon::Error});
    }
}

// bottom is the tree's bottom edge in window coordinates: for a client at y 0, 8 + 437 - 1 = 444.
// Rotated by -90 degrees, the text runs upward from the translated point, and the ascent shift
// keeps the glyphs inside the strip; "Scribe" starts where the advance of "Ovra" ends.
void TProfilesForm::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    QPainter p(this);
    QFont font("Times New Roman");
    font.setPixelSize(28);
    font.setBold(true);
    p.setFont(font);
    const int bottom = m_tree->geometry().bottom() + centralWidget()->y();
    // Both words read upwards in the strip left of the tree, "Ovra" below "Scribe".
    const auto upwards = [&](const QString& text, const QColor& color, int y) {
        p.save();
        p.translate(2 + p.fontMetrics().ascent(), y);
        p.rotate(-90);
        p.setPen(color);
        p.drawText(0, 0, text);
        p.restore();
    };
    const int ovraWidth = QFontMetrics(font).horizontalAdvance("Ovra");
    upwards("Ovra", QColor(255, 0, 0), bottom - 5);
    upwards("Scribe", Qt::black, bottom - 5 - ovraWidth);
}

// Tree presses are consumed so the tree's own selection handling never runs; other events go to
// the base filter, then to FieldEvent.
bool TProfilesForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonPress) {
        TreeMouseDown(static_cast<QMouseEvent*>(event));
        return true;
    }
    return QMainWindow::eventFilter(watched, event) || FieldEvent(watched, event);
}

// Always returns 0. Only a language-change notification acts. An open name dialog is retitled from
// the action for its mode, with any mode other than New or Copy counting as Rename.
LRESULT TProfilesForm::WindowMessage(UINT msg, LPARAM lParam) {
    if (msg != WM_COPYDATA)
        return 0;
    const auto notification = ReadNotification(lParam);
    if (!notification || notification->Code != cdLanguageChanged)
        return 0;
    Localize();
    Run([this] { m_editor->LoadLists(); });
    if (TUserForm* dialog = UserForm()) {
        const char* action = dialog->Mode() == UserFormMode::New    ? "actNew"
                             : dialog->Mode() == UserFormMode::Copy ? "actCopy"
                                                                    : "actRename";
        dialog->setWindowTitle(m_actions[action]->text());
    }
    return 0;
}

} // namespace ovra
