#include "apps/ovra-browser/BrowserMainWindow.h"

#include "apps/ovra-browser/BrowserAreas.h"
#include "apps/ovra-browser/CommandLine.h"
#include "core/browseraccess/HostWindowContext.h"
#include "platform/com/Variant.h"
#include "platform/dom/Document.h"
#include "platform/dom/Window.h"
#include "platform/host/PageMirror.h"
#include "platform/host/qt/LiveEngine.h"
#include "platform/text/AnsiText.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace ovra {

namespace {

HostOptions WindowHostOptions(QObject* owner, const std::function<void()>& process,
                              std::function<void(BrowserWindow&)> bandsChanged) {
    HostOptions options;
    options.context = HostWindowContextHooks();
    options.wake = [owner, process] { QTimer::singleShot(0, owner, process); };
    // A modal loop (a dialog of a call into the add-on) runs inside the program's own loop: a navigation
    // asked for meanwhile waits for it to end.
    options.mayNavigate = [] { return QThread::currentThread()->loopLevel() <= 1; };
    options.openToolBands = false; // opened once the areas are there to hold them
    options.bandsChanged = std::move(bandsChanged);
    return options;
}

// Page text (address, title, markup) as the page has it: references to characters outside Windows-1252
// become those characters again.
QString Text(const std::string& ansi) {
    return QString::fromStdString(AnsiToPage(ansi));
}

} // namespace

BrowserMainWindow::BrowserMainWindow()
    : m_host(WindowHostOptions(
          this, [this] { ProcessPending(); },
          [this](BrowserWindow&) {
              if (m_areas)
                  m_areas->Refresh();
          })),
      m_window(m_host.OpenWindow()), m_address(new QLineEdit), m_commandBar(addToolBar("Commands")),
      m_live(WebEngine().OpenWindowPage(m_window)),
      m_page(m_live->CreateView([this](const QPoint& at) { ShowContextMenu(at); })) {
    m_host.RegisterAutomationBrowser();
    m_areas = new BrowserAreas(m_window, this);
    m_commandBar->addWidget(m_address);
    m_areas->AddCommandButtons(m_commandBar);
    m_areas->AddViewMenu(menuBar());
    m_live->OnPageChanged([this] { Refresh(); });
    connect(m_address, &QLineEdit::returnPressed, this, [this] { Open(m_address->text().toStdString()); });

    auto* splitter = new QSplitter;
    splitter->addWidget(m_areas->BarArea());
    splitter->addWidget(m_page);
    splitter->setStretchFactor(1, 1);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_areas->BandArea());
    layout->addWidget(splitter, 1);
    setCentralWidget(central);
    resize(1000, 700);
    m_window.OpenToolBands();
    Refresh();
}

void BrowserMainWindow::Open(const std::string& address) {
    const Variant none(0);
    (void)m_window.Browser()->Navigate(AddressOf(address), none, none, none, none);
}

bool BrowserMainWindow::PageShown() const {
    return m_live->Settled();
}

void BrowserMainWindow::ProcessPending() {
    if (m_host.ProcessPending()) {
        Refresh();
    } else if (m_host.HasPending()) {
        QTimer::singleShot(50, this, [this] { ProcessPending(); }); // a modal loop runs: try again after it
    }
}

void BrowserMainWindow::Refresh() {
    m_areas->Refresh();
    m_address->setText(Text(m_window.LocationURL()));
    setWindowTitle(m_window.Page() ? Text(m_window.Page()->GetDocument().Title()) : QString("ovra-browser"));
}

void BrowserMainWindow::ShowContextMenu(const QPoint& at) {
    // The page reported its right click before the view asked for the menu.
    Element* target = m_live->Mirror().ContextElement();
    if (!target)
        return;
    QMenu menu;
    for (const auto& entry : ListContextMenuEntries()) {
        menu.addAction(Text(entry.text), this, [this, entry, target] {
            if (m_live->Mirror().ContextElement() != target)
                return; // the page changed meanwhile
            (void)m_window.RunContextMenuEntry(entry, *target);
            m_live->Flush();
        });
    }
    if (!menu.isEmpty())
        menu.exec(at);
}

BrowserMainWindow::~BrowserMainWindow() {
    // The view goes before the page it shows (and the page before its profile).
    delete m_page;
    m_live.reset();
}

} // namespace ovra
