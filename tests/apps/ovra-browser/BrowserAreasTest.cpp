// The browser window's band area, explorer-bar area, View entries and command-bar buttons: read from the
// registry, opened and closed through the host, sized by what the bands answer to GetBandInfo, and holding
// the widgets the bands make as children of their sites' windows. With OVRA_SCREENSHOT set, the window with
// a tool band and a bar shown is saved there as a picture.
#include "apps/ovra-browser/BrowserAreas.h"
#include "platform/com/ComActivation.h"
#include "platform/host/BrowserHost.h"
#include "platform/registry/Registry.h"
#include "platform/window/Window.h"
#include "platform/window/qt/WidgetWindow.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSplitter>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdlib>

namespace ovra {
namespace {

constexpr CLSID kToolBand = MakeGuid("{6A1D0001-0000-4000-8000-00000000BB01}");
constexpr CLSID kBar = MakeGuid("{6A1D0002-0000-4000-8000-00000000BB02}");
constexpr CLSID kButton = MakeGuid("{6A1D0003-0000-4000-8000-00000000BB03}");
constexpr GUID kButtonKey = MakeGuid("{6A1D0004-0000-4000-8000-00000000BB04}");

// A band whose window is a Qt widget made as a child of its site's window, as the add-on's toolbar and
// bars are. It answers GetBandInfo with a tool band's sizes (one row of `height`) or a vertical bar's
// (turned: `width` in y, and a title).
class WidgetBand final : public ComObject<IDeskBand, IObjectWithSite> {
public:
    WidgetBand(QString text, bool vertical) : m_text(std::move(text)), m_vertical(vertical) {}
    ~WidgetBand() override { delete m_widget.data(); }

    HRESULT GetWindow(HWND* wnd) override {
        if (!m_wnd) {
            m_widget = new QLabel(m_text);
            m_widget->setStyleSheet(m_vertical ? "background: #f4f0e0" : "background: #e0e8f4");
            m_wnd = CreateChildWidgetWindow(m_widget, m_vertical ? "TestBar" : "TestToolBand", m_site, nullptr);
        }
        *wnd = m_wnd;
        return S_OK;
    }
    HRESULT ContextSensitiveHelp(bool) override { return E_NOTIMPL; }
    HRESULT ShowDW(bool show) override {
        ShowWindow(m_wnd, show ? SW_SHOW : SW_HIDE);
        return S_OK;
    }
    HRESULT CloseDW(uint32_t) override {
        delete m_widget.data();
        return S_OK;
    }
    HRESULT ResizeBorderDW(const void*, IUnknown*, bool) override { return E_NOTIMPL; }
    HRESULT GetBandInfo(uint32_t, uint32_t, DESKBANDINFO* info) override {
        info->ptMinSize = m_vertical ? POINTL{-1, 238} : POINTL{90, 30};
        info->ptActual = m_vertical ? POINTL{587, 238} : POINTL{400, 0};
        if (m_vertical)
            info->wszTitle = u"Test Linking";
        else
            info->dwMask &= ~DBIM_TITLE;
        info->dwMask &= ~DBIM_BKCOLOR;
        return S_OK;
    }
    HRESULT SetSite(IUnknown* site) override {
        ComPtr<IOleWindow> window;
        if (site && Succeeded(site->QueryInterface(IOleWindow::kIid, window.PutVoid())))
            (void)window->GetWindow(&m_site);
        return S_OK;
    }
    HRESULT GetSite(const IID&, void**) override { return E_NOTIMPL; }

private:
    QString m_text;
    bool m_vertical;
    HWND m_site = 0;
    HWND m_wnd = 0;
    QPointer<QLabel> m_widget;
};

class BrowserAreasTest : public ::testing::Test {
protected:
    BrowserAreasTest() {
        Register(kToolBand, [] { return ComPtr<IUnknown>(MakeCom<WidgetBand>("Test toolbar", false)->Identity()); });
        Register(kBar, [] { return ComPtr<IUnknown>(MakeCom<WidgetBand>("Test bar", true)->Identity()); });
        RegKey::Create(RootKey::LocalMachine, "Software\\Microsoft\\Internet Explorer\\Toolbar")
            ->WriteString(GuidToString(kToolBand), "");
        RegKey::Create(RootKey::ClassesRoot, "CLSID\\" + GuidToString(kToolBand))->WriteString("", "Test Toolbar");
        RegKey::Create(RootKey::ClassesRoot, "CLSID\\" + GuidToString(kBar))->WriteString("", "Test Linking");
        (void)RegKey::Create(RootKey::ClassesRoot, "CLSID\\" + GuidToString(kBar) + "\\Implemented Categories\\" +
                                                       GuidToString(CATID_InfoBand));
        auto button = RegKey::Create(RootKey::LocalMachine,
                                     "Software\\Microsoft\\Internet Explorer\\Extensions\\" + GuidToString(kButtonKey));
        button->WriteString("CLSID", GuidToString(CLSID_ComButtonExtension));
        button->WriteString("ClsidExtension", GuidToString(kButton));
        button->WriteString("ButtonText", "Test");
        button->WriteString("Icon", std::string(OVRA_WEBAID_LIBRARY) + ",102");
    }
    ~BrowserAreasTest() override {
        for (const uint32_t cookie : m_cookies)
            (void)CoRevokeClassObject(cookie);
    }
    void Register(const CLSID& clsid, ClassFactory::Creator creator) {
        m_cookies.push_back(CoRegisterClassObject(clsid, MakeCom<ClassFactory>(std::move(creator))));
    }

    test::TempRoot m_root;
    std::vector<uint32_t> m_cookies;
};

QAction* EntryOf(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

TEST_F(BrowserAreasTest, TheAreasHoldTheBandsWidgetsSizedByTheirBandInfoAndTheViewEntriesOpenAndCloseThem) {
    int argc = 1;
    char name[] = "BrowserAreasTest";
    char* argv[] = {name};
    QApplication app(argc, argv);

    QMainWindow frame;
    BrowserAreas* areas = nullptr;
    HostOptions options;
    options.openToolBands = false;
    options.bandsChanged = [&areas](BrowserWindow&) {
        if (areas)
            areas->Refresh();
    };
    BrowserHost host(options);
    BrowserWindow& window = host.OpenWindow();
    areas = new BrowserAreas(window, &frame);
    QToolBar* commandBar = frame.addToolBar("Commands");
    areas->AddCommandButtons(commandBar);
    areas->AddViewMenu(frame.menuBar());
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(areas->BandArea());
    auto* splitter = new QSplitter;
    splitter->addWidget(areas->BarArea());
    splitter->addWidget(new QTextEdit("The page"));
    layout->addWidget(splitter, 1);
    frame.setCentralWidget(central);
    frame.resize(800, 500);
    frame.show();

    window.OpenToolBands();
    EXPECT_FALSE(areas->BandArea()->isHidden());
    EXPECT_EQ(areas->BandArea()->height(), 30); // one row, as GetBandInfo asked
    const auto* band = window.FindBand(kToolBand);
    ASSERT_TRUE(band);
    QWidget* bandWidget = WidgetOfWindow(band->window);
    ASSERT_TRUE(bandWidget);
    EXPECT_EQ(bandWidget->parentWidget(), areas->BandArea());
    EXPECT_TRUE(bandWidget->isVisible());
    EXPECT_TRUE(IsWindowVisible(band->window)); // the window's areas are shown, the band in them too
    EXPECT_EQ(GetParent(band->window), window.BandArea());
    EXPECT_TRUE(areas->BarArea()->isHidden());
    // A band that makes its widget straight into the area's widget is laid out there too.
    auto* direct = new QLabel("made in the area", WidgetOfWindow(window.BandArea()));
    direct->show();
    QApplication::processEvents();
    EXPECT_GE(areas->BandArea()->layout()->indexOf(direct), 0);
    delete direct;

    // The entries come from the registry; picking one opens the bar through the host.
    QMenu* toolbars = frame.menuBar()->findChild<QMenu*>("toolbarsMenu");
    QMenu* bars = frame.menuBar()->findChild<QMenu*>("explorerBarMenu");
    ASSERT_TRUE(toolbars && bars);
    emit bars->aboutToShow();
    QAction* barEntry = EntryOf(bars, "Test Linking");
    ASSERT_TRUE(barEntry);
    EXPECT_FALSE(barEntry->isChecked());
    barEntry->trigger();
    ASSERT_TRUE(window.FindBand(kBar));
    EXPECT_FALSE(areas->BarArea()->isHidden());
    EXPECT_EQ(areas->BarArea()->width(), 238);
    EXPECT_EQ(areas->BarArea()->findChild<QLabel*>("barTitle")->text(), "Test Linking");
    QWidget* barWidget = WidgetOfWindow(window.FindBand(kBar)->window);
    ASSERT_TRUE(barWidget);
    EXPECT_TRUE(areas->BarArea()->isAncestorOf(barWidget));
    emit bars->aboutToShow();
    EXPECT_TRUE(EntryOf(bars, "Test Linking")->isChecked());

    // The button shows the library's icon beside its text.
    const auto buttons = commandBar->findChildren<QAction*>("commandButton");
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), "Test");
    EXPECT_FALSE(buttons[0]->icon().isNull());

    if (const char* file = std::getenv("OVRA_SCREENSHOT")) {
        QApplication::processEvents();
        EXPECT_TRUE(frame.grab().save(file));
    }

    // Unchecking the toolbar hides its band and the area; unchecking the bar closes it.
    emit toolbars->aboutToShow();
    QAction* toolbarEntry = EntryOf(toolbars, "Test Toolbar");
    ASSERT_TRUE(toolbarEntry);
    EXPECT_TRUE(toolbarEntry->isChecked());
    toolbarEntry->trigger();
    EXPECT_TRUE(areas->BandArea()->isHidden());
    EXPECT_FALSE(bandWidget->isVisible());
    EXPECT_FALSE(IsWindowVisible(band->window));
    emit bars->aboutToShow();
    EntryOf(bars, "Test Linking")->trigger();
    EXPECT_FALSE(window.FindBand(kBar));
    EXPECT_TRUE(areas->BarArea()->isHidden());
    window.Quit();
}

} // namespace
} // namespace ovra
