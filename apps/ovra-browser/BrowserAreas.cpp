/*
 * Builds the band and explorer-bar widgets, fills the View menu and the command bar from the
 * registry lists, and keeps the areas' visibility and size in step with the window's hosted bands.
 * The constructor makes the widgets and their layouts, hands the band area and the bar container
 * to the window, and filters their child events, so that widgets made later by bands are placed by
 * eventFilter. The menus are rebuilt each time they open, and a pressed command button triggers
 * Refresh. Refresh reads only the window's bands, and the owning window also calls it.
 */
#include "apps/ovra-browser/BrowserAreas.h"

#include "platform/host/BrowserExtensions.h"
#include "platform/host/ResourceProtocol.h"
#include "platform/registry/Registry.h"
#include "platform/text/AnsiText.h"
#include "platform/window/qt/WidgetWindow.h"

#include <QAction>
#include <QChildEvent>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>
#include <QVBoxLayout>

namespace ovra {

namespace {

// Registry strings are ANSI and Qt wants UTF-8, so every registry text shown passes through here.
QString Text(const std::string& ansi) {
    return QString::fromStdString(AnsiToUtf8(ansi));
}

// The name a class shows in the browser's menus: its class key's description, else its id.
QString ClassTitle(const CLSID& clsid) {
    // The class key is looked up in the classes root by the GUID's string form; a missing key or
    // an empty description falls through to the GUID itself.
    if (const auto key = RegKey::Open(RootKey::ClassesRoot, "CLSID\\" + GuidToString(clsid))) {
        if (const auto title = key->ReadStringIfExists(""); title && !title->empty())
            return Text(*title);
    }
    // A class registered without a description therefore shows in the menu as its GUID string.
    return QString::fromStdString(GuidToString(clsid));
}

// An icon as the registry names it ("library path,icon id"); a null icon when it cannot be had.
QIcon IconAt(const std::string& location) {
    const auto address = ParseIconLocation(location);
    if (!address)
        return {};
    try {
        const std::string bytes = LoadResource(*address);
        QPixmap pixmap;
        // The "ICO" hint makes Qt decode the bytes as an icon file; bytes it cannot decode leave
        // the pixmap null and fall through to the empty icon below.
        if (pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()), "ICO"))
            return QIcon(pixmap);
    } catch (const std::exception&) {
        // The button is shown with its text alone.
    }
    return {};
}

} // namespace

// m_bandArea and m_barArea start without a parent, and the owning window places them in its own
// layouts; the title and the container become children of m_barArea through its layout.
BrowserAreas::BrowserAreas(BrowserWindow& window, QObject* parent)
    : QObject(parent), m_window(window), m_bandArea(new QWidget), m_barArea(new QWidget), m_barTitle(new QLabel),
      m_barContainer(new QWidget) {
    m_bandArea->setObjectName("bandArea");
    auto* bands = new QHBoxLayout(m_bandArea);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(2);

    m_barArea->setObjectName("barArea");
    m_barTitle->setObjectName("barTitle");
    m_barTitle->setContentsMargins(4, 2, 4, 2);
    QFont titleFont = m_barTitle->font();
    titleFont.setBold(true);
    m_barTitle->setFont(titleFont);
    m_barContainer->setObjectName("barContainer");
    auto* bar = new QVBoxLayout(m_barArea);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(m_barTitle);
    bar->addWidget(m_barContainer, 1);
    // The container's layout must exist before the event filter is installed, because eventFilter
    // places children only in an area that has a layout.
    auto* barLayout = new QVBoxLayout(m_barContainer);
    barLayout->setContentsMargins(0, 0, 0, 0);

    // The window's bar area is tied to the container, not to m_barArea, so a bar's widget lands
    // below the title.
    AttachWidget(m_window.BandArea(), m_bandArea);
    AttachWidget(m_window.BarArea(), m_barContainer);
    m_bandArea->installEventFilter(this);
    m_barContainer->installEventFilter(this);
}

bool BrowserAreas::eventFilter(QObject* watched, QEvent* event) {
    // Polished once constructed, before it is first shown: then it can be laid out.
    if (event->type() == QEvent::ChildPolished) {
        // The static cast holds because the filter is installed only on the two area widgets
        // above.
        auto* area = static_cast<QWidget*>(watched);
        auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        // Top-level children such as dialogs parented to an area are left alone, and the indexOf
        // test keeps a child polished again from being added twice.
        if (child && !child->isWindow() && area->layout() && area->layout()->indexOf(child) < 0)
            area->layout()->addWidget(child);
    }
    // The base call returns false, so the event still reaches the area.
    return QObject::eventFilter(watched, event);
}

void BrowserAreas::AddViewMenu(QMenuBar* menuBar) {
    QMenu* view = menuBar->addMenu("&View");
    QMenu* toolbars = view->addMenu("&Toolbars");
    toolbars->setObjectName("toolbarsMenu");
    QMenu* explorerBars = view->addMenu("&Explorer Bar");
    explorerBars->setObjectName("explorerBarMenu");
    // Each menu is rebuilt every time it opens, so its check marks follow the bands opened or
    // closed since.
    connect(toolbars, &QMenu::aboutToShow, this, [this, toolbars] { FillToolbarsMenu(toolbars); });
    connect(explorerBars, &QMenu::aboutToShow, this, [this, explorerBars] { FillExplorerBarMenu(explorerBars); });
    // Filled now too, so that the entries exist before the menu is first opened.
    FillToolbarsMenu(toolbars);
    FillExplorerBarMenu(explorerBars);
}

void BrowserAreas::FillToolbarsMenu(QMenu* menu) {
    // clear() drops the previous entries and their connections before the list is read again.
    menu->clear();
    for (const auto& clsid : ListToolBands()) {
        const auto* band = m_window.FindBand(clsid);
        QAction* action = menu->addAction(ClassTitle(clsid));
        action->setCheckable(true);
        // Checked only for a band that exists and is shown; the triggered flag is the new check
        // state, so the same entry opens or closes the band.
        action->setChecked(band && band->shown);
        connect(action, &QAction::triggered, this,
                [this, clsid](bool show) { (void)m_window.ShowBrowserBar(clsid, show); });
    }
}

void BrowserAreas::FillExplorerBarMenu(QMenu* menu) {
    menu->clear();
    for (const auto& bar : ListExplorerBars()) {
        QAction* action =
            menu->addAction(bar.title.empty() ? QString::fromStdString(GuidToString(bar.clsid)) : Text(bar.title));
        action->setCheckable(true);
        // Unlike a tool band, an explorer bar counts as open whenever the window holds a band for
        // it, shown or not.
        action->setChecked(m_window.FindBand(bar.clsid) != nullptr);
        connect(action, &QAction::triggered, this,
                [this, clsid = bar.clsid](bool show) { (void)m_window.ShowBrowserBar(clsid, show); });
    }
}

void BrowserAreas::AddCommandButtons(QToolBar* commandBar) {
    for (const auto& button : ListCommandButtons()) {
        QAction* action = commandBar->addAction(IconAt(button.icon), Text(button.buttonText));
        action->setObjectName("commandButton");
        action->setToolTip(Text(button.menuText.empty() ? button.buttonText : button.menuText));
        // The button is captured by value because the loop variable is gone when the action fires;
        // Refresh follows because a command may open or close a bar.
        connect(action, &QAction::triggered, this, [this, button] {
            (void)m_window.PressCommandButton(button);
            Refresh();
        });
    }
    commandBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void BrowserAreas::Refresh() {
    int bandHeight = 0;
    bool anyBand = false;
    const BrowserWindow::HostedBand* bar = nullptr;
    // Any vertical bar becomes `bar`, shown or not, and the last one listed wins; only shown bands
    // of other kinds count for the band area.
    for (const auto* band : m_window.Bands()) {
        if (band->kind == BandKind::VerticalBar) {
            bar = band;
        } else if (band->shown) {
            anyBand = true;
            // A tool band asks for its minimum height (one button row).
            if (band->info.dwMask & DBIM_MINSIZE)
                bandHeight = std::max(bandHeight, band->info.ptMinSize.y);
        }
    }
    // For example, two shown tool bands with minimum heights 22 and 26 give a fixed height of 26;
    // if none reports DBIM_MINSIZE the height stays 0 and the previous fixed height is kept.
    m_bandArea->setVisible(anyBand);
    if (anyBand && bandHeight > 0)
        m_bandArea->setFixedHeight(bandHeight);

    m_barArea->setVisible(bar != nullptr);
    if (!bar)
        return;
    m_barTitle->setText(QString::fromStdU16String(bar->info.wszTitle));
    // The title label hides when the bar gives no title, leaving the container alone in the area.
    m_barTitle->setVisible(!bar->info.wszTitle.empty());
    // A vertical bar answers in turned coordinates: its width is the y of its sizes.
    const int width =
        (bar->info.dwMask & DBIM_ACTUAL) && bar->info.ptActual.y > 0 ? bar->info.ptActual.y : bar->info.ptMinSize.y;
    // For example, a bar reporting DBIM_ACTUAL with ptActual.y 250 gets 250 pixels; without it, or
    // with 0, its minimum's y is used, and a width of 0 or less leaves the last width in place.
    if (width > 0)
        m_barArea->setFixedWidth(width);
}

} // namespace ovra
