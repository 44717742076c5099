/*
 * Shows the forms bar as a Qt widget. The header holds a profile picture painted at the top-left,
 * a clickable profile-name label and a sunken line, and a QtTreeView sits below it; a pop-up menu
 * is rebuilt each time it opens. Tree mouse handlers, header presses and menu actions are passed
 * to the owned TVBandFormsForm through Run, which sets the form's window context and shows a
 * thrown std::exception in an error box. The form calls back through the FormsBarView overrides to
 * add icons, measure the tree, refresh the header and colours, and read captions. When a paint
 * finds a rebuild or operation waiting, it schedules ApplyPendingRepaint on a zero-delay timer.
 */
#include "browser/formsbar/qt/QuickFormsBarWindow.h"

#include "browser/formsbar/qt/BarPictures.h"
#include "core/Localize.h"
#include "core/WindowContext.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/qt/QtLocalizableForm.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/QtTreeView.h"
#include "platform/ui/qt/QtUi.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTimer>

namespace ovra {

namespace {

// Height of the header strip: the tree starts at this y and fills the rest of the bar's height.
constexpr int kHeaderHeight = 57;

// Red is read from the low byte, green from the next and blue from the third, and any higher byte
// is ignored; for example 0x123456 gives red 0x56, green 0x34 and blue 0x12.
QColor ToQColor(ColorValue color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// Any button other than right or middle, including extra buttons, maps to Left.
MouseButton ButtonOf(Qt::MouseButton button) {
    return button == Qt::RightButton    ? MouseButton::Right
           : button == Qt::MiddleButton ? MouseButton::Middle
                                        : MouseButton::Left;
}

} // namespace

// The form is created after the label and line but before the tree view, because the view is built
// over the form's tree and its style and mouse callbacks reach m_form.
QuickFormsBarWindow::QuickFormsBarWindow(HWND parent, QWidget* parentWidget)
    : QWidget(parentWidget), m_profilePictures(ProfilePictures()), m_menuPictures(MenuPictures()) {
    setObjectName("VBandFormsForm");
    resize(238, 587);
    setAutoFillBackground(true);

    m_profileName = new QLabel(this);
    m_profileName->setObjectName("cProfileName");
    m_profileName->setTextFormat(Qt::PlainText); // a profile name is text, never markup
    m_profileName->move(48, 16);
    QFont nameFont("Verdana");
    nameFont.setPixelSize(17);
    m_profileName->setFont(nameFont);
    m_profileName->setCursor(Qt::PointingHandCursor);
    // Presses on the name are caught in eventFilter and become the form's HeaderMouseDown.
    m_profileName->installEventFilter(this);
    QPalette namePalette = m_profileName->palette();
    namePalette.setColor(QPalette::WindowText, QColor(0x44, 0x65, 0xA2));
    m_profileName->setPalette(namePalette);

    m_line = new QFrame(this);
    m_line->setObjectName("Bevel1");
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);

    // The form keeps a reference to this view so it can call back through FormsBarView.
    m_form = std::make_unique<TVBandFormsForm>(*this, parent);
    m_tree = new QtTreeView(m_form->Tree(), this);
    m_tree->setObjectName("Tree");
    QFont treeFont("Tahoma");
    treeFont.setBold(true);
    m_tree->setFont(treeFont);
    m_tree->setIndentation(35);
    for (const QPixmap& picture : TreePictures())
        (void)m_tree->AddImage(picture);
    // The look of each node is asked of the form for each node and state, so the view holds no
    // styling rule of its own.
    m_tree->SetStyleOf([this](const TreeNode& node, ItemState state) { return m_form->StyleOf(node, state); });
    m_tree->SetMouseHandlers(
        [this](Qt::MouseButton button, TreeNode* node, bool onButton) {
            // Run calls the inner lambda at once, so capturing button, node and onButton by
            // reference lasts long enough.
            Run([&] { m_form->TreeMouseDown(ButtonOf(button), node, onButton); });
        },
        [this] { Run([&] { m_form->TreeClick(); }); },
        [this](TreeNode* node) {
            // A true answer from the form's TreeMouseMove shows the hand cursor, a false one the
            // arrow.
            Run([&] { m_tree->setCursor(m_form->TreeMouseMove(node) ? Qt::PointingHandCursor : Qt::ArrowCursor); });
        },
        [this] { Run([&] { m_form->HideValueHint(); }); });
    // With NoContextMenu the tree passes context-menu requests to its parent, this bar, whose
    // contextMenuEvent opens the form's menu.
    m_tree->setContextMenuPolicy(Qt::NoContextMenu);

    // The actions of the pop-up menu, named as the language files name them.
    Action("actGoto", "Goto", &TVBandFormsForm::actGotoExecute, kMenuGoto);
    Action("actRename", "Rename", &TVBandFormsForm::actRenameExecute, kMenuRename);
    Action("actDelete", "Delete", &TVBandFormsForm::actDeleteExecute, kMenuDelete);
    Action("actPrint", "Print", &TVBandFormsForm::actPrintExecute, kMenuPrint);
    // Checkable actions; FillMenu sets their ticks each time the menu opens.
    Action("actDisabled", "Disabled", &TVBandFormsForm::actDisabledExecute)->setCheckable(true);
    Action("actSubmitted", "Submitted Only", &TVBandFormsForm::actSubmittedExecute)->setCheckable(true);
    Action("actExpand", "Expand All", &TVBandFormsForm::actExpandExecute, kMenuExpand);
    Action("actCollapse", "Collapse All", &TVBandFormsForm::actCollapseExecute, kMenuCollapse);
    Action("actResetRating", "Reset Rating", &TVBandFormsForm::actResetRatingExecute, kMenuResetRating);
    Action("actRepairIcon", "Repair Icon", &TVBandFormsForm::actRepairIconExecute, kMenuRepairIcon);
    Action("actClose", "Close", &TVBandFormsForm::actCloseExecute, kMenuClose);
    // Actions without a handler only carry a caption that can be localized: FillMenu takes their
    // text for submenu titles, and Caption can return msgBadPassword's text by name.
    Action("actCopyTo", "Copy to...", nullptr);
    Action("actMoveTo", "Move to...", nullptr);
    Action("actView", "View", nullptr);
    Action("actTools", "Tools", nullptr);
    Action("msgBadPassword", "Invalid password", nullptr);
}

// Teardown runs in the form's window context: the menu goes first, then the tree view, and the
// form last, because the view and the action slots call into the form.
QuickFormsBarWindow::~QuickFormsBarWindow() {
    WindowContextScope scope(m_form->Context());
    m_menu.reset();
    delete m_tree; // the view lets go of the model before the form frees it
    m_tree = nullptr;
    m_form.reset();
}

// Creates a QAction parented to this widget and named so that findChild finds it later. A negative
// picture leaves it without an icon; any other picture must index m_menuPictures, or at() throws.
QAction* QuickFormsBarWindow::Action(const char* name, const char* caption, void (TVBandFormsForm::*handler)(),
                                     int picture) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    if (picture >= 0)
        action->setIcon(QIcon(m_menuPictures.at(static_cast<size_t>(picture))));
    if (handler)
        connect(action, &QAction::triggered, this, [this, handler] { Run([&] { ((*m_form).*handler)(); }); });
    return action;
}

// Only std::exception is caught. The box shows the exception's text, and its answer is ignored.
void QuickFormsBarWindow::Run(const std::function<void()>& handler) {
    WindowContextScope scope(m_form->Context());
    try {
        handler();
    } catch (const std::exception& error) {
        (void)ShowMessageBox({OwnerWindow(), error.what(), "OvraScribe", MsgButtons::Ok, MsgIcon::Error});
    }
}

// Calls the form's frame-repaint handler now, under Run, instead of waiting for the timer that
// paintEvent would schedule.
void QuickFormsBarWindow::ApplyPendingRepaint() {
    Run([&] { m_form->WMNCPaint(); });
}

// --- The view's side for the form.

NativeWindow* QuickFormsBarWindow::OwnerWindow() {
    return AsNativeWindow(this);
}

int QuickFormsBarWindow::AddTreeIcon(const std::string& path) {
    return m_tree->AddImage(QPixmap(ToQString(path)));
}

int QuickFormsBarWindow::TreeHeight() const {
    // Measured on the viewport, so the height leaves out the frame and scroll bars.
    return m_tree->viewport()->height();
}

bool QuickFormsBarWindow::TreeOnScreen() const {
    // A hidden tree never counts as on screen.
    if (!m_tree->isVisible())
        return false;
    // What the screen shows at the tree's top-left corner: the tree itself (its viewport) when the bar is on
    // screen there and no other window covers it.
    const QWidget* shown = QApplication::widgetAt(m_tree->mapToGlobal(QPoint(1, 1)));
    // widgetAt gives null when no widget of this application lies at the point, and that counts as
    // not on screen.
    return shown && (shown == m_tree || m_tree->isAncestorOf(shown));
}

void QuickFormsBarWindow::HeaderChanged() {
    // adjustSize fits the label to its new text; resizeEvent never sets the label's width.
    m_profileName->setText(ToQString(m_form->FormsProfileName()));
    m_profileName->adjustSize();
    // The repaint also redraws the header picture, which paintEvent reads from the form.
    update();
}

void QuickFormsBarWindow::ColorsChanged() {
    QPalette own = palette();
    // The widget and the tree take the same background from the form, so the header and tree
    // match.
    own.setColor(QPalette::Window, ToQColor(m_form->BackgroundColor()));
    setPalette(own);
    m_tree->SetBackground(ToQColor(m_form->BackgroundColor()));
    update();
}

void QuickFormsBarWindow::Localize() {
    QtLocalizableForm form(this);
    LocalizeForm(form);
}

std::string QuickFormsBarWindow::Caption(const std::string& action) const {
    // Actions are looked up by object name. Every '&' is removed from the text, so "&Rename" gives
    // "Rename", and an unknown name comes back unchanged.
    const auto* found = findChild<QAction*>(ToQString(action));
    return found ? FromQString(found->text().remove('&')) : action;
}

// --- Qt's events.

void QuickFormsBarWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every time the bar comes on screen: texts and colours are read anew.
    Run([&] { m_form->FormShow(); });
}

void QuickFormsBarWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // Qt paints outside any call of the host: the header shows the profile of the bar's own browser window.
    const WindowContextScope scope(m_form->Context());
    // A picture index outside m_profilePictures draws nothing. The repaint work itself waits for a
    // zero-delay timer, so it runs after this paint has finished.
    const int picture = m_form->HeaderPicture();
    if (picture >= 0 && picture < static_cast<int>(m_profilePictures.size())) {
        QPainter painter(this);
        painter.drawPixmap(8, 8, m_profilePictures[static_cast<size_t>(picture)]);
    }
    // The frame's repaint is where a waiting build or change is applied; not in the middle of painting.
    if (m_form->NeedRebuild() || m_form->PendingOp())
        QTimer::singleShot(0, this, [this] { ApplyPendingRepaint(); });
}

void QuickFormsBarWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The line starts 8 pixels from the left and ends 6 pixels short of the right edge; at the
    // initial width of 238 it is 224 pixels long.
    m_line->setGeometry(8, 48, width() - 14, 2);
    // std::max keeps the tree height at zero when the bar is shorter than the header; at the
    // initial height of 587 the tree gets 530 pixels.
    m_tree->setGeometry(0, kHeaderHeight, width(), std::max(0, height() - kHeaderHeight));
}

// Only presses on the profile label are handled. They are consumed by returning true, so the label
// itself never sees them; every other event goes to QWidget's default.
bool QuickFormsBarWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_profileName && event->type() == QEvent::MouseButtonPress) {
        // The cast relies on the event type checked above.
        const auto* press = static_cast<QMouseEvent*>(event);
        Run([&] { m_form->HeaderMouseDown(ButtonOf(press->button())); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Asks the form for the menu's state once, then puts the actions made in the constructor into this
// menu and hides those the state rules out. If pmMainPopup throws, Run shows the error and the
// menu is filled from a default-constructed state.
void QuickFormsBarWindow::FillMenu(QMenu& menu) {
    FormsMenuState state;
    Run([&] { state = m_form->pmMainPopup(); });
    const auto add = [&](QMenu& into, const char* name, bool visible) {
        // findChild returns null for a name that Action never made, so each name passed here must
        // be one of them.
        QAction* action = findChild<QAction*>(name);
        action->setVisible(visible);
        into.addAction(action);
        return action;
    };
    add(menu, "actGoto", state.siteOrFormItems);
    add(menu, "actRename", state.siteOrFormItems);
    add(menu, "actDelete", state.commonItems);
    add(menu, "actPrint", state.siteOrFormItems);
    // Separators are hidden together with the site and form items they set apart.
    menu.addSeparator()->setVisible(state.siteOrFormItems);
    add(menu, "actDisabled", state.disabledItem)->setChecked(state.disabledTicked);
    menu.addSeparator()->setVisible(state.siteOrFormItems);
    // The copy and move submenus are built alike from the form's profile list. Each item's tooltip
    // keeps the exact profile name.
    for (const auto& [name, mode] : {std::pair{"actCopyTo", CopyMode::Copy}, std::pair{"actMoveTo", CopyMode::Move}}) {
        QMenu* sub = menu.addMenu(findChild<QAction*>(name)->text());
        sub->menuAction()->setVisible(state.siteOrFormItems);
        for (const std::string& profile : m_form->ProfileMenu()) {
            QAction* item = sub->addAction(ToQString(profile));
            item->setToolTip(ToQString(profile));
            // mode is copied into the lambda, so each item keeps its own copy or move mode after
            // the loop moves on.
            connect(item, &QAction::triggered, this, [this, item, mode = mode] {
                // The target comes from the hint: the menu may add an accelerator mark to the caption.
                Run([&] { m_form->actCopyToExecute(FromQString(item->toolTip()), mode); });
            });
        }
    }
    menu.addSeparator();
    // The View and Tools submenu titles come from the text of their actions, so localizing those
    // actions renames the submenus.
    QMenu* view = menu.addMenu(findChild<QAction*>("actView")->text());
    view->menuAction()->setVisible(state.commonItems);
    // The tick is read from the form's SubmittedOnly each time, not from the pmMainPopup state.
    add(*view, "actSubmitted", true)->setChecked(m_form->SubmittedOnly());
    view->addSeparator();
    add(*view, "actExpand", true);
    add(*view, "actCollapse", true);
    QMenu* tools = menu.addMenu(findChild<QAction*>("actTools")->text());
    tools->menuAction()->setVisible(state.toolsItem);
    add(*tools, "actResetRating", true);
    add(*tools, "actRepairIcon", true);
    menu.addSeparator();
    add(menu, "actClose", state.commonItems);
}

// Builds a new menu on each call. Resetting m_menu deletes the previous menu with its submenus and
// profile items, while the shared actions stay alive as children of this widget.
QMenu* QuickFormsBarWindow::PopupMenu() {
    m_menu = std::make_unique<QMenu>(this);
    m_menu->setObjectName("pmMain");
    FillMenu(*m_menu);
    return m_menu.get();
}

void QuickFormsBarWindow::contextMenuEvent(QContextMenuEvent* event) {
    // popup returns at once; the menu stays alive in m_menu until the next PopupMenu call or the
    // destructor.
    PopupMenu()->popup(event->globalPos());
}

} // namespace ovra
