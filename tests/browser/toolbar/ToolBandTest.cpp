// The tool band as the browser drives it - site, window, band information, show, hide, close - and the
// command-bar button that toggles it: hiding closes both bars and disables both sinks, showing advises the
// page sink only when it is not advised, closing leaves no window, registration, list slot, form, profile or
// advised sink behind, and the button shows a toolbar that was closed.

#include "browser/server/OvraClassIds.h"
#include "browser/toolbar/TIEToolbutton.h"
#include "browser/toolbar/TToolBand.h"
#include "browser/toolbar/ToolbarIds.h"
#include "browser/windowlist/BrowserBandList.h"
#include "platform/host/BandSite.h"
#include "tests/browser/toolbar/ToolbarFixture.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

using Log = std::vector<std::string>;

// A sink that writes what the band asks of it into a shared log.
class FakeSink final : public ToolBandSink {
public:
    FakeSink(std::string name, Log& log, bool advisable)
        : m_name(std::move(name)), m_log(log), m_advisable(advisable) {}
    void Connect(Mode mode) override {
        m_log.push_back(m_name + ".Connect(" + std::to_string(static_cast<int>(mode)) + ")");
        if (m_advisable) {
            m_cookie = 1;
            m_enabled = true;
        }
    }
    void Disconnect() override {
        m_log.push_back(m_name + ".Disconnect");
        m_cookie = -1;
        m_enabled = false;
    }
    bool Enabled() const override { return m_enabled; }
    void SetEnabled(bool enabled) override { m_enabled = enabled; }
    int32_t Cookie() const override { return m_cookie; }
    std::shared_ptr<ToolBandSink> PageSink() const override { return m_page; }
    void SetPageSink(std::shared_ptr<ToolBandSink> sink) override { m_page = std::move(sink); }

private:
    std::string m_name;
    Log& m_log;
    bool m_advisable;
    int32_t m_cookie = -1;
    bool m_enabled = false;
    std::shared_ptr<ToolBandSink> m_page;
};

class ToolBandTest : public ::testing::Test {
protected:
    ToolBandTest() {
        m_previousMaker = SetToolBandSinkMaker([this](IWebBrowser2*) {
            auto sink = std::make_shared<FakeSink>(sinks.empty() ? "browser" : "page", log, advisable);
            sinks.push_back(sink);
            return sink;
        });
        m_parent = CreateWindow("BandSite", "", [this](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
            ++siteMessages;
            return 0;
        });
        (void)ShowWindow(m_parent, SW_SHOW);
        browser = MakeCom<test::RecordingBrowser>();
        site = MakeCom<BandSite>(m_parent, ComPtr<IWebBrowser2>(browser));
        band = MakeCom<TToolBand>();
    }
    ~ToolBandTest() override {
        if (band)
            (void)band->CloseDW(0);
        band = nullptr;
        DestroyWindow(m_parent);
        SetToolBandSinkMaker(std::move(m_previousMaker));
    }

    [[nodiscard]] HWND Window() {
        HWND wnd = 0;
        EXPECT_EQ(band->GetWindow(&wnd), S_OK);
        return wnd;
    }
    [[nodiscard]] std::optional<TBrowserBands> Node() const {
        return BrowserBandList::Get().FindByBrowser(browser->Identity());
    }

    test::ProfileInstall install;
    FakeMessageBoxes boxes;
    Log log;
    bool advisable = true;
    int siteMessages = 0; // messages that reached the site window's own procedure
    std::vector<std::weak_ptr<ToolBandSink>> sinks;
    ComPtr<test::RecordingBrowser> browser;
    ComPtr<BandSite> site;
    ComPtr<TToolBand> band;

private:
    ToolBandSinkMaker m_previousMaker;
    HWND m_parent = 0;
};

TEST_F(ToolBandTest, SiteMakesToolbarFormProfileAndSinks) {
    HWND none = 7;
    EXPECT_EQ(band->GetWindow(&none), S_FALSE);
    EXPECT_EQ(none, 7u);

    ASSERT_EQ(band->SetSite(site->Identity()), S_OK);
    ASSERT_NE(ThreadToolBandForm(), nullptr);
    EXPECT_NE(ThreadProfile(), nullptr);
    EXPECT_EQ(log, (Log{"browser.Connect(1)"})); // the page sink is made but not advised
    ComPtr<IInputObjectSite> kept;
    EXPECT_EQ(band->GetSite(IInputObjectSite::kIid, kept.PutVoid()), S_OK);

    const HWND toolbar = Window();
    EXPECT_EQ(ThreadToolBandForm()->ToolbarWnd, toolbar);
    EXPECT_EQ(GetClassName(toolbar), "ToolbarWindow32");
    EXPECT_EQ(RegReadInteger(std::to_string(toolbar), kSectionBand), 1);
    ASSERT_TRUE(Node());
    EXPECT_EQ(Node()->ToolBandForm, ThreadToolBandForm());
    (void)Window(); // every call registers again; still one node
    EXPECT_EQ(BrowserBandList::Get().Nodes().size(), 1u);

    // A second site while the toolbar exists is refused.
    EXPECT_EQ(band->SetSite(site->Identity()), E_FAIL);
}

TEST_F(ToolBandTest, NilSiteReleasesTheKeptSite) {
    ASSERT_EQ(band->SetSite(site->Identity()), S_OK);
    EXPECT_EQ(band->SetSite(nullptr), E_FAIL);
    void* kept = reinterpret_cast<void*>(1);
    EXPECT_EQ(band->GetSite(IInputObjectSite::kIid, &kept), E_FAIL);
    EXPECT_EQ(kept, nullptr);
}

TEST_F(ToolBandTest, CloseAfterTheSiteWentGivesTheSiteWindowItsProcedureBack) {
    ASSERT_EQ(band->SetSite(site->Identity()), S_OK);
    HWND parent = 0;
    ASSERT_EQ(site->GetWindow(&parent), S_OK);
    int before = siteMessages;
    (void)SendMessage(parent, WM_COMMAND, 0, 0);
    EXPECT_EQ(siteMessages, before + 1); // through the toolbar's procedure
    EXPECT_EQ(band->SetSite(nullptr), E_FAIL);
    ASSERT_EQ(band->CloseDW(0), S_OK);
    before = siteMessages;
    (void)SendMessage(parent, WM_COMMAND, 0, 0);
    EXPECT_EQ(siteMessages, before + 1);
}

TEST_F(ToolBandTest, SiteWithoutBrowserMakesNoForm) {
    const auto noBrowser = MakeCom<BandSite>(HWND(0), nullptr);
    EXPECT_EQ(band->SetSite(noBrowser->Identity()), E_FAIL); // no parent window
    HWND parent = 0;
    ASSERT_EQ(site->GetWindow(&parent), S_OK);
    const auto windowOnly = MakeCom<BandSite>(parent, nullptr);
    EXPECT_EQ(band->SetSite(windowOnly->Identity()), E_FAIL);
    EXPECT_EQ(ThreadToolBandForm(), nullptr);
    EXPECT_TRUE(sinks.empty());
}

TEST_F(ToolBandTest, BandInformationLeavesOutTitleAndColour) {
    ASSERT_EQ(band->SetSite(site->Identity()), S_OK);
    const int32_t height = ThreadToolBandForm()->ButtonHeight;
    ASSERT_GT(height, 0);
    DESKBANDINFO info;
    info.dwMask =
        DBIM_MINSIZE | DBIM_MAXSIZE | DBIM_INTEGRAL | DBIM_ACTUAL | DBIM_TITLE | DBIM_MODEFLAGS | DBIM_BKCOLOR;
    ASSERT_EQ(band->GetBandInfo(0, 0, &info), S_OK);
    EXPECT_EQ(info.dwMask, DBIM_MINSIZE | DBIM_MAXSIZE | DBIM_INTEGRAL | DBIM_ACTUAL | DBIM_MODEFLAGS);
    EXPECT_EQ(std::make_pair(info.ptMinSize.x, info.ptMinSize.y), std::make_pair(90, height));
    EXPECT_EQ(std::make_pair(info.ptMaxSize.x, info.ptMaxSize.y), std::make_pair(-1, height));
    EXPECT_EQ(std::make_pair(info.ptIntegral.x, info.ptIntegral.y), std::make_pair(1, 1));
    EXPECT_EQ(info.ptActual.x, ToolbarControlOf(Window())->GetMaxSize().cx);
    EXPECT_EQ(info.ptActual.y, 0);
    EXPECT_EQ(info.dwModeFlags, 0x180u);

    DESKBANDINFO only;
    only.dwMask = DBIM_TITLE;
    ASSERT_EQ(band->GetBandInfo(0, 0, &only), S_OK);
    EXPECT_EQ(only.dwMask, 0u);
    EXPECT_EQ(band->GetBandInfo(0, 0, nullptr), E_POINTER);
}

TEST_F(ToolBandTest, HidingClosesBothBarsAndDisablesBothSinks) {
    ASSERT_EQ(band->SetSite(site->Identity()), S_OK);
    const HWND toolbar = Window();
    ASSERT_EQ(band->ShowDW(true), S_OK);
    EXPECT_EQ(log, (Log{"browser.Connect(1)", "page.Connect(2)"}));
    EXPECT_TRUE(ThreadToolBandForm()->Visible);
    EXPECT_TRUE(IsWindowVisible(toolbar));

    ASSERT_EQ(band->ShowDW(false), S_OK);
    EXPECT_EQ(browser->bars, (std::vector<std::string>{GuidToString(CLSID_LinkingBar) + " hide",
                                                       GuidToString(CLSID_QuickFormsBar) + " hide"}));
    EXPECT_FALSE(sinks[0].lock()->Enabled());
    EXPECT_FALSE(sinks[1].lock()->Enabled());
    EXPECT_FALSE(ThreadToolBandForm()->Visible);
    EXPECT_FALSE(IsWindowVisible(toolbar));
    EXPECT_FALSE(ToolbarControlOf(toolbar)->IsShown());

    // Shown again: the page sink is still advised, so it is not advised twice.
    ASSERT_EQ(band->ShowDW(true), S_OK);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(sinks[0].lock()->Enabled());
    EXPECT_TRUE(sinks[1].lock()->Enabled());
}

TEST_F(ToolBandTest, SinksThatCannotBeAdvisedStayDisabled) {
    advisable = false;
    ASSERT_EQ(band->SetSite(site->Identity()), S_OK);
    ASSERT_EQ(band->ShowDW(true), S_OK);
    EXPECT_FALSE(sinks[0].lock()->Enabled());
    EXPECT_FALSE(sinks[1].lock()->Enabled());
}

TEST_F(ToolBandTest, CloseLeavesNothingBehind) {
    ASSERT_EQ(band->SetSite(site->Identity()), S_OK);
    const HWND toolbar = Window();
    ASSERT_EQ(band->ShowDW(true), S_OK);
    ASSERT_EQ(band->CloseDW(0), S_OK);
    EXPECT_FALSE(IsWindow(toolbar));
    EXPECT_EQ(RegReadInteger(std::to_string(toolbar), kSectionBand), 0);
    EXPECT_FALSE(Node()); // its only slot emptied
    EXPECT_EQ(ThreadToolBandForm(), nullptr);
    EXPECT_EQ(ThreadProfile(), nullptr);
    EXPECT_EQ(log, (Log{"browser.Connect(1)", "page.Connect(2)", "page.Disconnect", "browser.Disconnect"}));
    EXPECT_TRUE(sinks[0].expired());
    EXPECT_TRUE(sinks[1].expired());
    HWND wnd = 0;
    EXPECT_EQ(band->GetWindow(&wnd), S_FALSE);
}

TEST_F(ToolBandTest, HidingWhenTheBrowserCannotCloseTheBarsStillSwitchesTheSinksOff) {
    ASSERT_EQ(band->SetSite(site->Identity()), S_OK);
    ASSERT_EQ(band->ShowDW(true), S_OK);
    browser->barsResult = E_INVALIDARG; // bars the browser does not know, as when their keys were passed over
    EXPECT_NE(band->ShowDW(false), S_OK);
    EXPECT_EQ(browser->bars.size(), 2u); // both were asked
    EXPECT_FALSE(sinks[0].lock()->Enabled());
    EXPECT_FALSE(sinks[1].lock()->Enabled());
    EXPECT_FALSE(ThreadToolBandForm()->Visible);
}

TEST_F(ToolBandTest, ABandDroppedAfterAFailedSiteLeavesNoDanglingFormOrWindow) {
    // A current profile name that the store refuses makes the form's set-up fail half-way.
    RegWriteString("CurrentProfile", "../elsewhere", kSectionCommon);
    EXPECT_TRUE(Failed(band->SetSite(site->Identity())));
    HWND toolbar = 0;
    ASSERT_EQ(band->GetWindow(&toolbar), S_OK);
    ASSERT_NE(ThreadToolBandForm(), nullptr);

    band = nullptr; // dropped without CloseDW, as a host drops a band whose SetSite failed
    EXPECT_EQ(ThreadToolBandForm(), nullptr);
    EXPECT_EQ(ThreadProfile(), nullptr);
    EXPECT_FALSE(IsWindow(toolbar));
    EXPECT_EQ(RegReadInteger(std::to_string(toolbar), kSectionBand), 0);
    EXPECT_FALSE(Node());
    ToolbarCommand(toolbar::kMenuAutoFill); // nothing of the freed form is reached
    EXPECT_EQ(RegReadInteger("AutoFill", kSectionCommon), 0);
}

class ToolButtonTest : public ToolBandTest {
protected:
    ComPtr<TIEToolbutton> button = MakeCom<TIEToolbutton>();
};

TEST_F(ToolButtonTest, StatusArgumentsAreChecked) {
    EXPECT_EQ(button->QueryStatus(nullptr, 0, nullptr, nullptr), E_UNEXPECTED);
    EXPECT_EQ(button->QueryStatus(nullptr, 1, nullptr, nullptr), E_POINTER);
    OLECMD commands[2] = {{1, 0x10}, {2, 0x10}};
    EXPECT_EQ(button->QueryStatus(nullptr, 2, commands, nullptr), S_OK);
    EXPECT_EQ(commands[0].cmdf, OLECMDF_ENABLED);
    EXPECT_EQ(commands[1].cmdf, 0x10u);
}

TEST_F(ToolButtonTest, TogglesTheToolbarAndShowsOneThatWasClosed) {
    ASSERT_EQ(button->SetSite(site->Identity()), S_OK);
    const std::string toolBand = GuidToString(CLASS_ToolBand);

    // No toolbar yet in this window: shown.
    ASSERT_EQ(button->Exec(nullptr, 0, 0, nullptr, nullptr), S_OK);
    ASSERT_EQ(band->SetSite(site->Identity()), S_OK);
    (void)Window();
    ASSERT_EQ(band->ShowDW(true), S_OK);
    // Shown: hidden; hidden: shown.
    ASSERT_EQ(button->Exec(nullptr, 0, 0, nullptr, nullptr), S_OK);
    ASSERT_EQ(band->ShowDW(false), S_OK);
    browser->bars.clear();
    ASSERT_EQ(button->Exec(nullptr, 0, 0, nullptr, nullptr), S_OK);
    ASSERT_EQ(band->CloseDW(0), S_OK);
    // Closed by the browser: the node's form is gone, and the button shows the toolbar.
    ASSERT_EQ(button->Exec(nullptr, 0, 0, nullptr, nullptr), S_OK);
    EXPECT_EQ(browser->bars, (std::vector<std::string>{toolBand + " show", toolBand + " show"}));

    EXPECT_EQ(button->SetSite(nullptr), S_OK);
    ComPtr<IInputObjectSite> kept;
    EXPECT_EQ(button->GetSite(IInputObjectSite::kIid, kept.PutVoid()), S_OK); // kept until the button goes
}

} // namespace
} // namespace ovra
