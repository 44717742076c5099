/*
 * Shows the Linking bar as a Qt widget: a profile-state picture, the profile name and a line above
 * a tree of the profile's sections and keys, with an Expand, Collapse and Close context menu. Each
 * Qt entry point goes through Handle, which sets the bar's window context and shows a
 * std::exception in an error box. FormShow and the notifications in WMCopyData reload captions,
 * colours and the tree. Hovering a key shows a value hint, which a 10 ms timer hides once the
 * mouse leaves the tree. Pressing a key drags its value, or opens the profiles editor when the
 * profile is not ready.
 */
#include "browser/linkbar/TVBandLinksForm.h"

#include "browser/dragdrop/DragPayload.h"
#include "browser/linkbar/LinksImages.h"
#include "browser/linkbar/LinksTree.h"
#include "browser/server/OvraClassIds.h"
#include "core/ColorRoutines.h"
#include "core/NotifyRecord.h"
#include "core/ProfileStore.h"
#include "core/Settings.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"
#include "core/browseraccess/BrowserAccess.h"
#include "core/forms/LocalizeWidget.h"
#include "engine/PageFillState.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/QtUi.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

#include <exception>

namespace ovra {
namespace {

constexpr int kHeaderHeight = 57;
// The hint's top-left corner sits 15 pixels right of and below the mouse.
constexpr int kHintOffset = 15;
// IsKeyNode tells sections from keys by whether the item has a parent, not by this role.
constexpr int kKeyRole = Qt::UserRole; // a key node's row; sections hold none

// Colours as the platform writes them, $00BBGGRR.
QColor FromColorValue(ColorValue value) {
    // For example, 0xA26544 gives red 0x44, green 0x65 and blue 0xA2.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
const QColor kProfileNameColor = FromColorValue(0xA26544);
const QColor kSectionCaptionColor = FromColorValue(0xAB7013);
const QColor kKeyColor = FromColorValue(0x9B5003);
const QColor kHotColor = FromColorValue(0xE54D07);
const QColor kSelectedColor = FromColorValue(0xFF8E42);

// Per window: the name the header shows.
struct LinksState {
    // Kept in the window context, so each browser window remembers the name it last showed.
    std::string profileName;
};

// Creates the state on first use. It reads whichever context is current, so callers must hold the
// bar's own context.
LinksState& WindowLinksState() {
    WindowContext& context = CurrentWindowContext();
    if (!context.Slot<LinksState>())
        context.SetSlot(std::make_unique<LinksState>());
    return *context.Slot<LinksState>();
}

bool IsKeyNode(const QTreeWidgetItem* node) {
    // Top-level items are sections and any item with a parent is a key; null is not a key.
    return node && node->parent();
}

// Draws every item over the tree's own colour: sections bold with their folder picture, keys normal; the item
// under the mouse underlined in one colour, the selected one in another.
class LinksTreeDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Chooses the picture: sections by expansion, keys by selection. It then clears the Selected,
    // MouseOver and HasFocus states, so the style draws no highlight of its own and the underline
    // and colour are the only marks.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool section = !index.parent().isValid();
        // The delegate's parent is the tree it was created for in the constructor, and this cast
        // relies on that.
        const auto* tree = static_cast<const QTreeWidget*>(parent());
        const bool hot = option->state & QStyle::State_MouseOver;
        const bool selected = option->state & QStyle::State_Selected;
        int picture = kPicKey;
        if (section)
            picture = tree->isExpanded(index) ? kPicSectionExpanded : kPicSectionCollapsed;
        else if (selected)
            picture = kPicKeySelected;
        option->icon = QIcon(LinksTreeImages().at(static_cast<size_t>(picture)));
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->font.setBold(section);
        QColor color = section ? kSectionCaptionColor : kKeyColor;
        if (hot || selected) {
            option->font.setUnderline(true);
            // When an item is both hot and selected, the hot colour wins.
            color = hot ? kHotColor : kSelectedColor;
        }
        option->palette.setColor(QPalette::Text, color);
        // HighlightedText is set too, so text drawn as selected keeps the chosen colour.
        option->palette.setColor(QPalette::HighlightedText, color);
        option->state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
    }
};

} // namespace

// With no context given, the bar binds to the window context that is current at construction and
// uses it for every later handler.
TVBandLinksForm::TVBandLinksForm(QWidget* parent, WindowContext* context)
    : QWidget(parent), m_context(context ? context : &CurrentWindowContext()), m_profileName(new QLabel(this)),
      m_bevel(new QFrame(this)), m_tree(new QTreeWidget(this)), m_timer(new QTimer(this)),
      m_expand(new QAction("Expand All", this)), m_collapse(new QAction("Collapse All", this)),
      m_close(new QAction("Close", this)) {
    setObjectName("VBandLinksForm");
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    QFont formFont("MS Sans Serif");
    formFont.setPointSize(8);
    setFont(formFont);
    resize(238, 587);
    setAutoFillBackground(true);

    m_timer->setObjectName("Timer1");
    // While a hint is shown, Timer1 checks every 10 ms whether the mouse is still on the tree.
    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, [this] { Handle([this] { Timer1Timer(); }); });

    m_tree->setObjectName("Tree");
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setHeaderHidden(true);
    // No expand arrows are drawn; a click toggles a section through TreeClick instead.
    m_tree->setRootIsDecorated(false);
    m_tree->setIndentation(19);
    m_tree->setMouseTracking(true);
    // Hover tracking lets the delegate see State_MouseOver for the hot underline.
    m_tree->setAttribute(Qt::WA_Hover);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // A press selects the node under it and then looks that node up again at the same point: selecting must not
    // scroll the tree (as Qt does to show a node cut off at the edge), or the second look-up finds another node.
    m_tree->setAutoScroll(false);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setItemDelegate(new LinksTreeDelegate(m_tree));
    m_tree->setCursor(Qt::PointingHandCursor);
    m_tree->setContextMenuPolicy(Qt::NoContextMenu); // the form's menu
    // Presses and moves on the viewport, like presses on the name label, are handled in
    // eventFilter.
    m_tree->viewport()->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this] { Handle([this] { TreeClick(); }); });

    m_expand->setObjectName("actExpand");
    m_collapse->setObjectName("actCollapse");
    m_close->setObjectName("actClose");
    m_expand->setIcon(QIcon(LinksTreeImages().at(kPicSectionExpanded)));
    m_collapse->setIcon(QIcon(LinksTreeImages().at(kPicSectionCollapsed)));
    m_close->setIcon(QIcon(LinksTreeImages().at(kPicClose)));
    connect(m_expand, &QAction::triggered, this, [this] { Handle([this] { actExpandExecute(); }); });
    connect(m_collapse, &QAction::triggered, this, [this] { Handle([this] { actCollapseExecute(); }); });
    connect(m_close, &QAction::triggered, this, [this] { Handle([this] { actCloseExecute(); }); });
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    addActions({m_expand, m_collapse, separator, m_close});
    // A right click on the bar shows the four actions added above as its menu.
    setContextMenuPolicy(Qt::ActionsContextMenu); // pmMain

    m_bevel->setObjectName("Bevel1");
    m_bevel->setFrameShape(QFrame::HLine);
    m_bevel->setFrameShadow(QFrame::Sunken);
    m_bevel->setLineWidth(1);

    m_profileName->setObjectName("cProfileName");
    m_profileName->setTextFormat(Qt::PlainText); // a profile name is text, never markup
    QFont nameFont("Verdana");
    nameFont.setPixelSize(17);
    m_profileName->setFont(nameFont);
    m_profileName->setCursor(Qt::PointingHandCursor);
    m_profileName->installEventFilter(this);

    // FormCreate runs last, inside Handle, so the tree font and the hint window exist before the
    // first show.
    Handle([this] { FormCreate(); });
}

// The timer is stopped first, so no tick reaches the hint after it is freed.
TVBandLinksForm::~TVBandLinksForm() {
    m_timer->stop();
    m_valueHint.reset(); // FormDestroy: the hint's window goes with the form
}

// Only std::exception is caught. A failure to show the box is swallowed as well, so no exception
// leaves a Qt slot or event handler.
template <class F> void TVBandLinksForm::Handle(F&& handler) {
    const WindowContextScope scope(*m_context);
    try {
        handler();
    } catch (const std::exception& error) {
        try {
            (void)ShowMessageBox({AsNativeWindow(this), error.what(), "Error", MsgButtons::Ok, MsgIcon::Error});
        } catch (const std::exception&) {
            // no box can be shown; the bar goes on
        }
    }
}

void TVBandLinksForm::FormCreate() {
    // Clearing the stored name makes LinksHeaderName set it again on the next fill.
    WindowLinksState().profileName.clear();
    m_valueHint = CreateHintWindow();
    m_valueHint->SetColor(GetSysColor(kColorInfoBk));
    QFont treeFont("Tahoma");
    treeFont.setPointSize(8);
    treeFont.setBold(true);
    m_tree->setFont(treeFont);
}

void TVBandLinksForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Handle([this] { FormShow(); });
}

void TVBandLinksForm::FormShow() {
    LocalizeForm(this);
    ReloadCaptions();
    LoadColors();
    FillTree();
}

void TVBandLinksForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_profileName->setGeometry(48, 16, std::max(0, width() - 56), 24);
    m_bevel->setGeometry(8, 48, std::max(0, width() - 16), 2);
    m_tree->setGeometry(0, kHeaderHeight, width(), std::max(0, height() - kHeaderHeight));
}

void TVBandLinksForm::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    const WindowContextScope scope(*m_context);
    // Without a profile in the context, no picture is drawn.
    if (const TProfile* profile = ThreadProfile()) {
        const auto& pictures = ProfileStateImages();
        const auto picture = static_cast<size_t>(ProfileStatePicture(*profile));
        // An index past the end of the strip draws nothing.
        if (picture < pictures.size())
            QPainter(this).drawPixmap(8, 8, pictures[picture]);
    }
}

void TVBandLinksForm::ReloadCaptions() {
    const WindowContextScope scope(*m_context);
    if (TProfile* profile = ThreadProfile())
        profile->LoadLang();
}

void TVBandLinksForm::LoadColors() {
    const WindowContextScope scope(*m_context);
    QPalette namePalette = m_profileName->palette();
    namePalette.setColor(QPalette::WindowText, kProfileNameColor);
    m_profileName->setPalette(namePalette);
    LoadFieldColors();
    // The stored background passes through ColorToRGB and is then unpacked as $00BBGGRR.
    const QColor background =
        FromColorValue(ColorToRGB(static_cast<ColorValue>(RegReadInteger("Linking Background", kSectionColor))));
    QPalette treePalette = m_tree->palette();
    // Base, Window and Highlight all take the background, so neither the tree's fill nor a
    // selection shows another colour.
    for (const auto role : {QPalette::Base, QPalette::Window, QPalette::Highlight})
        treePalette.setColor(role, background);
    m_tree->setPalette(treePalette);
    QPalette formPalette = palette();
    formPalette.setColor(QPalette::Window, background);
    setPalette(formPalette);
    update();
    // Items are drawn on the viewport, so it needs its own update.
    m_tree->viewport()->update();
}

void TVBandLinksForm::FillTree() {
    const WindowContextScope scope(*m_context);
    TProfile* profile = ThreadProfile();
    // Without a profile nothing changes, not even the header.
    if (!profile)
        return;
    ReloadCaptions();
    m_profileName->setText(ToQString(LinksHeaderName(*profile, WindowLinksState().profileName)));
    update(); // the header picture follows the profile's state
    const auto tree = BuildLinksTree(*profile);
    // nullopt keeps the old tree, while an empty result clears it.
    if (!tree)
        return;
    // Updates are turned off and the tree is hidden during the rebuild, so a half-built tree is
    // never drawn.
    m_tree->setUpdatesEnabled(false);
    m_tree->hide();
    m_tree->clear();
    for (const LinksSectionNode& section : *tree) {
        auto* sectionNode = new QTreeWidgetItem(m_tree, QStringList(ToQString(section.caption)));
        for (const LinksKeyNode& key : section.keys) {
            auto* keyNode = new QTreeWidgetItem(sectionNode, QStringList(ToQString(key.caption)));
            // The row is stored as qulonglong and read back with toULongLong.
            keyNode->setData(0, kKeyRole, static_cast<qulonglong>(key.row));
        }
    }
    m_tree->setUpdatesEnabled(true);
    m_tree->show();
}

void TVBandLinksForm::TreeClick() {
    // The current item is the one under the mouse, because TreeMouseMove and TreeMouseDown make it
    // current.
    QTreeWidgetItem* selected = m_tree->currentItem();
    if (selected && m_tree->topLevelItemCount() > 0)
        selected->setExpanded(!selected->isExpanded());
}

void TVBandLinksForm::TreeMouseMove(QPoint at, QPoint globalAt) {
    QTreeWidgetItem* node = m_tree->itemAt(at);
    // The node under the mouse becomes current, so the delegate draws it as selected; with no node
    // there, the current item is cleared.
    m_tree->setCurrentItem(node);
    const TProfile* profile = ThreadProfile();
    if (profile && IsKeyNode(node)) {
        const std::string text = ValueHintText(*profile, node->data(0, kKeyRole).toULongLong());
        HintRect rect = m_valueHint->CalcHintRect(text);
        const int x = globalAt.x() + kHintOffset;
        const int y = globalAt.y() + kHintOffset;
        // The hint keeps the size CalcHintRect measured and moves to the mouse: a measured
        // 0,0,80,20 at global point (100,200) becomes 115,215,195,235.
        rect = {x, y, x + rect.right - rect.left, y + rect.bottom - rect.top};
        m_valueHint->ActivateHint(rect, text);
        // Starts polling, so Timer1Timer can hide the hint once the mouse leaves.
        m_timer->start();
        m_tree->setCursor(Qt::PointingHandCursor);
    } else {
        m_timer->stop();
        m_valueHint->ReleaseHandle();
        // Off a key, the tree drops its own cursor and shows its parent's.
        m_tree->unsetCursor();
    }
}

void TVBandLinksForm::Timer1Timer() {
    const QWidget* under = QApplication::widgetAt(QCursor::pos());
    // widgetAt returns null or some other widget once the mouse is off both the tree and its
    // viewport.
    if (under != m_tree && under != m_tree->viewport()) {
        m_timer->stop();
        m_valueHint->ReleaseHandle();
        // The repaint removes the hot underline left on the last item.
        m_tree->update();
    }
}

void TVBandLinksForm::HideValueHint() {
    m_timer->stop();
    m_valueHint->ReleaseHandle();
}

void TVBandLinksForm::TreeMouseDown(Qt::MouseButton button, QPoint at, PressOn on) {
    // Any press first makes the node under it current. A right press stops there, and the bar's
    // action menu shows.
    m_tree->setCurrentItem(m_tree->itemAt(at));
    if (button == Qt::RightButton)
        return;
    TProfile* profile = ThreadProfile();
    if (!profile)
        return;
    profile->PrepareIfNotLoaded();
    // A press on the name, no profile, or a profile that is not loaded opens the profiles editor
    // instead of starting a drag.
    if (on == PressOn::ProfileName || profile->FName() == kNoProfile || !profile->FLoaded()) {
        RunProfilesEditor();
        return;
    }
    // Preparing the profile may have told this window, which then built its tree anew: the node is looked up
    // again, never kept across that call.
    const QTreeWidgetItem* node = m_tree->itemAt(at);
    if (!IsKeyNode(node))
        return;
    const auto row = static_cast<size_t>(node->data(0, kKeyRole).toULongLong());
    // RowKey returns nullopt when the stored row is past the end of the profile's key list.
    const auto key = RowKey(*profile, row);
    if (!key)
        return;
    // The hint is hidden before the drag begins. The drag carries the full value, while its hint
    // text masks a secret.
    HideValueHint();
    const std::string value = DraggedValue(*profile, row);
    (void)DragText(AsNativeWindow(this), value, DragHintText(*key, value), *key);
}

bool TVBandLinksForm::eventFilter(QObject* watched, QEvent* event) {
    const bool onTree = watched == m_tree->viewport();
    const bool onName = watched == m_profileName;
    // Events are only observed: the result comes from QWidget::eventFilter, so the tree and the
    // label still receive them.
    if ((onTree || onName) && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // A press on the name is taken at the same coordinates of the tree.
        const PressOn on = onName ? PressOn::ProfileName : PressOn::Tree;
        // Handle runs the lambda at once, so capturing press and on by reference lasts long
        // enough.
        Handle([&] { TreeMouseDown(press->button(), press->position().toPoint(), on); });
    } else if (onTree && event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        Handle([&] { TreeMouseMove(move->position().toPoint(), move->globalPosition().toPoint()); });
    }
    return QWidget::eventFilter(watched, event);
}

void TVBandLinksForm::actExpandExecute() {
    // An empty tree is left alone.
    if (m_tree->topLevelItemCount() > 0)
        m_tree->expandAll();
}

void TVBandLinksForm::actCollapseExecute() {
    if (m_tree->topLevelItemCount() > 0)
        m_tree->collapseAll();
}

void TVBandLinksForm::actCloseExecute() {
    // When m_browser is empty, Close does nothing.
    if (m_browser)
        ShowBrowserBar(m_browser.Get(), CLSID_LinkingBar, false);
}

// A language change localizes and refills the tree, a colour change only recolours, a profile
// change refills, and any other code is ignored, all under Handle.
void TVBandLinksForm::WMCopyData(const TNotification& notification) {
    Handle([&] {
        switch (notification.Code) {
        case cdLanguageChanged:
            LocalizeForm(this);
            FillTree();
            break;
        case cdColorsChanged:
            LoadColors();
            break;
        case cdProfileChanged:
            FillTree();
            break;
        default:
            break;
        }
    });
}

} // namespace ovra
