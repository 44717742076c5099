// The add-on's windows that hear the product's notifications (the toolbar, both explorer bars, the password
// form) ignore a WM_COPYDATA without a sound record, and none of the add-on's and the host's windows takes a
// number from another process for a pointer. Profiles' windows: tests/editor/forms.

#include "browser/explorerbars/TVBandForms.h"
#include "browser/explorerbars/TVBandLinks.h"
#include "browser/formsbar/TVBandFormsForm.h"
#include "browser/linkbar/TVBandLinksForm.h"
#include "browser/server/OvraClassIds.h"
#include "browser/windowlist/BrowserBandList.h"
#include "core/passwordform/TPasswordForm.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComActivation.h"
#include "platform/host/BrowserHost.h"
#include "platform/registry/Registry.h"
#include "platform/window/qt/WidgetWindow.h"
#include "tests/browser/toolbar/ToolbarFixture.h"
#include "tests/fixtures/BadNotifications.h"

#include <QCoreApplication>
#include <QEvent>

#include <filesystem>
#include <memory>

namespace ovra::test {
namespace {

// Walks the tree from First through Next and adds each node's text with a trailing "|", so an
// empty tree gives an empty string and any added, removed or renamed node changes the result.
std::string TreeTexts(const TreeModel& tree) {
    std::string texts;
    for (const TreeNode* node = tree.First(); node; node = tree.Next(node))
        texts += node->Text() + "|";
    return texts;
}

// Sets up one of each listening window: the toolbar on profile Home, one browser window per
// explorer bar, and a password form; Receivers pairs each window with a function that renders what
// it shows.
class BadNotificationTest : public ::testing::Test {
protected:
    BadNotificationTest() {
        std::filesystem::copy(SourceDir() + "resources/lang", install.Root().Path() + "inst/Lang");
        RunCoreStartup();
        install.WriteProfile("Home", {{"Personal", "FirstName", "Anna"}});
        install.WriteProfile("Work", {{"Personal", "FirstName", "Bob"}});
        install.Register({"Home", "Work"});
        RegWriteString("CurrentProfile", "Home", kSectionCommon);
        toolbar.Open();
        // Each bar's class factory is registered in this process before its window is asked to
        // show the bar, and the cookies are kept so the destructor can revoke both.
        m_cookies = {CoRegisterClassObject(CLSID_QuickFormsBar, MakeCom<ClassFactory>(CreatorOf<TVBandForms>()), ""),
                     CoRegisterClassObject(CLSID_LinkingBar, MakeCom<ClassFactory>(CreatorOf<TVBandLinks>()), "")};
        // A browser window shows one explorer bar at a time: one window for each.
        for (const auto& [bar, window] :
             {std::pair{CLSID_QuickFormsBar, &formsWindow}, {CLSID_LinkingBar, &linksWindow}}) {
            (void)RegKey::Create(RootKey::ClassesRoot, "CLSID\\" + GuidToString(bar) + "\\Implemented Categories\\" +
                                                           GuidToString(CATID_InfoBand));
            // Each bar's class is listed under the InfoBand category just before its window shows
            // it, and each show must return S_OK.
            EXPECT_EQ(window->ShowBrowserBar(bar, true), S_OK);
        }
        // Opened with no parent for profile Home in Retype mode; Receivers finds its window by the
        // class name TPasswordForm.
        passwordForm = std::make_unique<TPasswordForm>(nullptr, "Home", PasswordEntry::Retype);
    }
    // The password form goes first, then the class objects are revoked. Pending deferred deletions
    // are then run, so Qt objects scheduled with deleteLater are destroyed before the toolbar and
    // host members are.
    ~BadNotificationTest() override {
        passwordForm.reset();
        for (const uint32_t cookie : m_cookies)
            (void)CoRevokeClassObject(cookie);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The windows that hear the product's notifications, and what each shows.
    std::vector<NotificationReceiver> Receivers() {
        // Each browser window's band-list node must hold its bar's form. If either is missing, the
        // failure is recorded and an empty list comes back, so no lambda below holds a null form.
        const auto formsNode = BrowserBandList::Get().FindByBrowser(formsWindow.Browser().Get());
        const auto linksNode = BrowserBandList::Get().FindByBrowser(linksWindow.Browser().Get());
        EXPECT_TRUE(formsNode && formsNode->FormsForm && linksNode && linksNode->LinksForm);
        if (!formsNode || !formsNode->FormsForm || !linksNode || !linksNode->LinksForm)
            return {};
        TVBandFormsForm* formsBar = formsNode->FormsForm;
        const TVBandLinksForm* linksBar = linksNode->LinksForm;
        return {
            {"toolbar", toolbar.toolbarWnd, [this] { return ToolbarState(); }},
            {"Linking bar", linksWindow.FindBand(CLSID_LinkingBar)->window,
             [linksBar] { return ShownTexts(linksBar); }},
            {"QuickForms bar", formsBar->Handle(),
             [formsBar, widget = WidgetOfWindow(formsBar->Handle())] {
                 // The QuickForms bar's string also carries its tree's texts and its NeedRebuild
                 // and PendingOp values, so a message that only marks a rebuild or queues an
                 // operation still shows as a change.
                 return ShownTexts(widget) + TreeTexts(formsBar->Tree()) + std::to_string(formsBar->NeedRebuild()) +
                        std::to_string(formsBar->PendingOp());
             }},
            {"password form", FindWindow("TPasswordForm"), [this] { return ShownTexts(passwordForm.get()); }},
        };
    }
    // Joins the texts of buttons 110, 120, 130 and 140, the profile button's image index, the
    // current profile's name, whether it is loaded, and its FirstName value, separated by "|".
    std::string ToolbarState() const {
        const TProfile& profile = install.Profile();
        std::string shown;
        for (const int32_t id : {110, 120, 130, 140})
            shown += toolbar.Toolbar().Find(id)->text + "|";
        return shown + std::to_string(toolbar.ProfileButton().button.image) + "|" + profile.FName() +
               (profile.FLoaded() ? "|loaded|" : "|not loaded|") + profile.Getvalue("FirstName", 0);
    }

    // Members are built in this order: install binds to the toolbar's install only after the
    // toolbar exists, and both browser windows are opened from host, which must already be built.
    ToolbarMachine toolbar;
    ProfileInstall& install = toolbar.install;
    BrowserHost host;
    BrowserWindow& formsWindow = host.OpenWindow();
    BrowserWindow& linksWindow = host.OpenWindow();
    std::unique_ptr<TPasswordForm> passwordForm;

private:
    std::vector<uint32_t> m_cookies;
};

TEST_F(BadNotificationTest, EveryAddOnWindowIgnoresAMessageWithoutASoundRecord) {
    // The lambda writes a new language, current profile, linking background colour and first name
    // for Home; ExpectBadNotificationsIgnored receives it together with every receiver's state
    // function.
    ExpectBadNotificationsIgnored(Receivers(), [this] {
        RegWriteString("Lang", "German", kSectionCommon);
        RegWriteString("CurrentProfile", "Work", kSectionCommon);
        RegWriteInteger("Linking Background", static_cast<int32_t>(RGB(1, 2, 3)), kSectionColor);
        install.WriteProfile("Home", {{"Personal", "FirstName", "Anne"}});
    });
}

TEST_F(BadNotificationTest, NoWindowTakesANumberFromAnotherProcessForAPointer) {
    std::vector<NotificationReceiver> windows = Receivers();
    // The band site that the tool band hooks for its toolbar's notifications, and the host's own windows.
    windows.push_back({"band area", GetParent(toolbar.toolbarWnd), [this] { return ToolbarState(); }});
    // Each browser window's frame, band area and bar area are added too, named by their window
    // class; their state functions return an empty string, as nothing they show is tracked.
    for (BrowserWindow* window : {&formsWindow, &linksWindow})
        for (const HWND wnd : {window->FrameWindow(), window->BandArea(), window->BarArea()})
            windows.push_back({GetClassName(wnd), wnd, [] { return std::string(); }});
    ExpectForeignPointersRefused(windows);
}

} // namespace
} // namespace ovra::test
