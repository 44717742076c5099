// The explorer-bar objects in the browser host: made by the browser when the bar is shown, their form a
// child window registered under Band and in the browser window's BrowserBandList node, the band
// information, the keyboard, and closing (also by the form's own Close command).

#include "browser/explorerbars/TVBandForms.h"
#include "browser/explorerbars/TVBandLinks.h"
#include "browser/formsbar/TVBandFormsForm.h"
#include "browser/server/OvraClassIds.h"
#include "browser/windowlist/BrowserBandList.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComActivation.h"
#include "platform/host/BrowserHost.h"
#include "platform/registry/Registry.h"
#include "tests/browser/formsbar/FormsBarFixture.h"

#include "browser/formsbar/qt/QuickFormsBarWindow.h"
#include "platform/window/qt/WidgetWindow.h"

#include <QApplication>
#include <QVBoxLayout>

namespace ovra::test {
namespace {

// Value names under the Band key, one per open form handle, or an empty list when the key is
// missing.
std::vector<std::string> BandEntries() {
    const auto key = RegKey::Open(RootKey::LocalMachine, "Software\\OvraScribe\\Band");
    return key ? key->GetValueNames() : std::vector<std::string>{};
}

class TVBandTest : public ::testing::Test {
protected:
    // Every test loads the Home profile and registers both bars' factories and InfoBand
    // categories.
    TVBandTest() {
        install.WriteProfile("Home", {{"Personal", "UserID", "anna"}});
        install.Register({"Home"});
        RegWriteString("CurrentProfile", "Home", kSectionCommon);
        EXPECT_TRUE(install.Profile().LoadProfile("Home"));
        m_cookies = {CoRegisterClassObject(CLSID_QuickFormsBar, MakeCom<ClassFactory>(CreatorOf<TVBandForms>()), ""),
                     CoRegisterClassObject(CLSID_LinkingBar, MakeCom<ClassFactory>(CreatorOf<TVBandLinks>()), "")};
        for (const CLSID& bar : {CLSID_QuickFormsBar, CLSID_LinkingBar})
            (void)RegKey::Create(RootKey::ClassesRoot, "CLSID\\" + GuidToString(bar) + "\\Implemented Categories\\" +
                                                           GuidToString(CATID_InfoBand));
    }
    ~TVBandTest() override {
        for (const uint32_t cookie : m_cookies)
            (void)CoRevokeClassObject(cookie);
        // Deferred deletes run here so a closed bar's forms are destroyed before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The QuickForms form recorded in the window's BrowserBandList node, or nullptr when the
    // window has no node.
    [[nodiscard]] TVBandFormsForm* FormsForm() const {
        const auto node = BrowserBandList::Get().FindByBrowser(window.Browser().Get());
        return node ? node->FormsForm : nullptr;
    }

    ProfileInstall install;
    BrowserHost host;
    // Members initialise in declaration order, so host exists before window binds to the window it
    // opens.
    BrowserWindow& window = host.OpenWindow();

private:
    std::vector<uint32_t> m_cookies;
};

TEST_F(TVBandTest, ShowingTheBarMakesItsFormAndClosingItLetsGoOfEverything) {
    const auto before = BandEntries();
    ASSERT_EQ(window.ShowBrowserBar(CLSID_QuickFormsBar, true), S_OK);
    const auto* hosted = window.FindBand(CLSID_QuickFormsBar);
    ASSERT_NE(hosted, nullptr);
    TVBandFormsForm* form = FormsForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(hosted->window, form->Handle());
    EXPECT_EQ(GetParent(form->Handle()), window.BarArea());
    EXPECT_TRUE(form->BandVisible);
    EXPECT_EQ(form->Browser(), window.Browser().Get());
    EXPECT_EQ(hosted->info.wszTitle, u"OvraScribe QuickForms");
    auto after = BandEntries();
    // Showing the bar adds one Band entry, named by the form handle in decimal.
    EXPECT_EQ(after.size(), before.size() + 1);
    EXPECT_NE(std::find(after.begin(), after.end(), std::to_string(form->Handle())), after.end());
    const auto key = RegKey::Open(RootKey::LocalMachine, "Software\\OvraScribe\\Band");
    // The QuickForms form's entry holds 3.
    EXPECT_EQ(key->ReadInteger(std::to_string(form->Handle())), 3);

    // The form's own Close command hides the bar, and the browser closes it.
    const HWND handle = form->Handle();
    form->actCloseExecute();
    EXPECT_EQ(window.FindBand(CLSID_QuickFormsBar), nullptr);
    EXPECT_EQ(FormsForm(), nullptr);
    EXPECT_EQ(BandEntries(), before);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The handle is destroyed only once deferred deletes have run.
    EXPECT_FALSE(IsWindow(handle));
}

TEST_F(TVBandTest, TheLinkingBarOpensInItsOwnSlotAndShowingTheOtherBarClosesIt) {
    const auto before = BandEntries();
    ASSERT_EQ(window.ShowBrowserBar(CLSID_LinkingBar, true), S_OK);
    const auto* links = window.FindBand(CLSID_LinkingBar);
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->info.wszTitle, u"OvraScribe Linking");
    auto node = BrowserBandList::Get().FindByBrowser(window.Browser().Get());
    ASSERT_TRUE(node) << "the bar makes the window's node when the toolbar has not yet";
    EXPECT_NE(node->LinksForm, nullptr);
    EXPECT_EQ(node->FormsForm, nullptr);
    const auto key = RegKey::Open(RootKey::LocalMachine, "Software\\OvraScribe\\Band");
    // The linking form's entry holds 2.
    EXPECT_EQ(key->ReadInteger(std::to_string(links->window)), 2);
    EXPECT_EQ(GetClassName(links->window), "TVBandLinksForm");

    // Showing the QuickForms bar closes the linking bar in the same node.
    ASSERT_EQ(window.ShowBrowserBar(CLSID_QuickFormsBar, true), S_OK);
    EXPECT_EQ(window.FindBand(CLSID_LinkingBar), nullptr);
    node = BrowserBandList::Get().FindByBrowser(window.Browser().Get());
    ASSERT_TRUE(node);
    EXPECT_EQ(node->LinksForm, nullptr);
    EXPECT_NE(node->FormsForm, nullptr);
    EXPECT_EQ(BandEntries().size(), before.size() + 1);
    ASSERT_EQ(window.ShowBrowserBar(CLSID_QuickFormsBar, false), S_OK);
    EXPECT_FALSE(BrowserBandList::Get().FindByBrowser(window.Browser().Get())) << "an emptied node goes";
    EXPECT_EQ(BandEntries(), before);
}

TEST_F(TVBandTest, TheFormSitsInTheBrowserWindowsBarAreaAndShowsWithTheBar) {
    QWidget area;
    (void)new QVBoxLayout(&area);
    // Attaching the widget lets the bar's form widget land inside area.
    AttachWidget(window.BarArea(), &area);
    area.show();
    ASSERT_EQ(window.ShowBrowserBar(CLSID_QuickFormsBar, true), S_OK);
    auto* bar = area.findChild<QuickFormsBarWindow*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(WidgetOfWindow(window.FindBand(CLSID_QuickFormsBar)->window), bar);
    const auto deskBand = window.FindBand(CLSID_QuickFormsBar)->object.As<IDeskBand>();
    // ShowDW(false) hides the form's widget without closing the band.
    ASSERT_EQ(deskBand->ShowDW(false), S_OK);
    EXPECT_FALSE(bar->isVisible());
    ASSERT_EQ(window.ShowBrowserBar(CLSID_QuickFormsBar, false), S_OK);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(area.findChild<QuickFormsBarWindow*>(), nullptr);
}

TEST_F(TVBandTest, TheObjectAnswersAsABandWithOrWithoutItsForm) {
    // A bare object with no site and no form yet.
    ComPtr<TVBandForms> bar = MakeCom<TVBandForms>();
    DESKBANDINFO info;
    info.dwMask =
        DBIM_MINSIZE | DBIM_MAXSIZE | DBIM_INTEGRAL | DBIM_ACTUAL | DBIM_MODEFLAGS | DBIM_BKCOLOR | DBIM_TITLE;
    ASSERT_EQ(bar->GetBandInfo(0, 0, &info), S_OK);
    EXPECT_EQ(info.ptMinSize.x, -1);
    EXPECT_EQ(info.ptMinSize.y, 238);
    EXPECT_EQ(info.ptActual.x, 587);
    EXPECT_EQ(info.ptMaxSize.y, -1);
    EXPECT_EQ(info.ptIntegral.x, 1);
    EXPECT_EQ(info.dwModeFlags, DBIMF_VARIABLEHEIGHT);
    // The object clears DBIM_BKCOLOR from the mask it was given.
    EXPECT_EQ(info.dwMask & DBIM_BKCOLOR, 0u);
    EXPECT_EQ(info.wszTitle, u"OvraScribe QuickForms");
    CLSID clsid{};
    EXPECT_EQ(bar->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_QuickFormsBar);
    EXPECT_EQ(bar->IsDirty(), S_FALSE);
    EXPECT_EQ(bar->InitNew(), E_NOTIMPL);

    // A non-null start value checks that the failing GetSite resets the pointer.
    void* site = reinterpret_cast<void*>(1);
    EXPECT_EQ(bar->GetSite(IUnknown::kIid, &site), E_FAIL);
    EXPECT_EQ(site, nullptr);
    EXPECT_EQ(bar->SetSite(nullptr), S_OK);
    // A site that is not a band site is refused without an exception.
    EXPECT_NE(bar->SetSite(MakeCom<TVBandForms>()->Identity()), S_OK);
    // Without a form nothing is touched.
    EXPECT_EQ(bar->ShowDW(true), S_OK);
    // HasFocusIO answers S_OK before CloseDW and S_FALSE after it.
    EXPECT_EQ(bar->HasFocusIO(), S_OK);
    EXPECT_EQ(bar->CloseDW(0), S_OK);
    EXPECT_EQ(bar->HasFocusIO(), S_FALSE);

    // A key-down for Tab is left to the host (S_FALSE), while a letter key is taken (S_OK).
    const MSG tab{0, 0x0100, 9, 0};
    const MSG key{0, 0x0100, 'A', 0};
    EXPECT_EQ(bar->TranslateAcceleratorIO(&tab), S_FALSE);
    EXPECT_EQ(bar->TranslateAcceleratorIO(&key), S_OK);
}

TEST_F(TVBandTest, ASecondGetWindowAnswersTheSameFormAndAddsNothing) {
    ASSERT_EQ(window.ShowBrowserBar(CLSID_QuickFormsBar, true), S_OK);
    const auto* hosted = window.FindBand(CLSID_QuickFormsBar);
    const auto bar = hosted->object.As<IDeskBand>();
    const auto entries = BandEntries();
    // A second GetWindow returns the hosted handle and adds no Band entry and no node.
    HWND again = 0;
    ASSERT_EQ(bar->GetWindow(&again), S_OK);
    EXPECT_EQ(again, hosted->window);
    EXPECT_EQ(BandEntries(), entries);
    EXPECT_EQ(BrowserBandList::Get().Nodes().size(), 1u);
    EXPECT_EQ(bar->ShowDW(false), S_OK);
    EXPECT_FALSE(FormsForm()->BandVisible);
    EXPECT_EQ(window.ShowBrowserBar(CLSID_QuickFormsBar, false), S_OK);
}

} // namespace
} // namespace ovra::test
