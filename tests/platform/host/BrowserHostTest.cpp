/*
 * Tests a browser host that opens windows, loads pages and their frames, sends navigation events
 * to advised sinks, and loads registered add-on objects into each window: tool bands, bars, a
 * command button and a context-menu object. The fixture registers class factories for the test
 * objects and writes the registry keys by which the host finds them. After each test it revokes
 * the factories and drops the browser pointers the objects stored. Call order is read from the
 * shared Log: a test takes its length as a mark before an action and compares what came after it.
 */
#include "platform/host/BrowserHost.h"
#include "platform/dom/Document.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/dom/PageEvents.h"
#include "platform/dom/Window.h"
#include "platform/window/Window.h"
#include "tests/fixtures/TempRoot.h"
#include "tests/platform/host/HostTestObjects.h"
#include "tests/platform/host/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

namespace ovra {
namespace {

using test::Log;
using test::SeenEvent;

// Two interface pointers name one object only when their identities match, so browsers are
// compared this way rather than by raw pointer.
ComPtr<IUnknown> Identity(IUnknown* object) {
    return IdentityOf(object);
}

// Turns a factory of a concrete test type into a class-factory creator that hands back the new
// object's identity.
template <class T> ClassFactory::Creator Make(std::function<ComPtr<T>()> make) {
    return [make] {
        auto object = make();
        return ComPtr<IUnknown>(object->Identity());
    };
}

class BrowserHostTest : public ::testing::Test {
protected:
    // The log is reset first so that calls from earlier tests never show up in this test's checks.
    void SetUp() override {
        Log() = {};
        Register(test::kToolBandId, Make<test::TestBand>([] { return MakeCom<test::TestBand>("ToolBand", true); }));
        Register(test::kLinksBarId, Make<test::TestBand>([] { return MakeCom<test::TestBand>("Links"); }));
        Register(test::kFormsBarId, Make<test::TestBand>([] { return MakeCom<test::TestBand>("Forms"); }));
        Register(test::kButtonId, CreatorOf<test::TestButton>());
        Register(test::kMenuObjectId, CreatorOf<test::TestMenuObject>(), test::kMenuObjectProgId);

        // Listing the tool band under this key is what makes every opened window load and show it,
        // as the first calls logged by OpenWindow show.
        RegKey::Create(RootKey::LocalMachine, "Software\\Microsoft\\Internet Explorer\\Toolbar")
            ->WriteString(GuidToString(test::kToolBandId), "Test");
        // Both bars are placed only in the CATID_InfoBand category; neither gets a default value
        // here, so the bar list shows Forms with an empty title.
        for (const auto& bar : {test::kLinksBarId, test::kFormsBarId})
            (void)RegKey::Create(RootKey::ClassesRoot, "CLSID\\" + GuidToString(bar) + "\\Implemented Categories\\" +
                                                           GuidToString(CATID_InfoBand));
        // The command button's key names TestButton through ClsidExtension; ButtonText is read
        // back as the button's text.
        auto button = RegKey::Create(RootKey::LocalMachine, "Software\\Microsoft\\Internet Explorer\\Extensions\\" +
                                                                GuidToString(test::kButtonKey));
        button->WriteString("CLSID", "{1FBA04EE-3024-11d2-8F1F-0000F87ABD16}");
        button->WriteString("ClsidExtension", GuidToString(test::kButtonId));
        button->WriteString("ButtonText", "Test");
        // The key name becomes the menu entry's text. The default value is the page the entry
        // runs, and Contexts is read back as 5.
        auto menu =
            RegKey::Create(RootKey::CurrentUser, "Software\\Microsoft\\Internet Explorer\\MenuExt\\Test: Clear");
        menu->WriteString("", std::string("res://") + OVRA_TEST_RESOURCES + "/HTML/UNLINK");
        menu->WriteInteger("Contexts", 5);
    }
    // Revoking by the stored cookies and resetting the static browser pointers keeps one test's
    // objects from reaching the next.
    void TearDown() override {
        for (const uint32_t cookie : m_cookies)
            (void)CoRevokeClassObject(cookie);
        test::TestButton::browser.Reset();
        test::TestMenuObject::windowBrowser.Reset();
    }
    void Register(const CLSID& clsid, ClassFactory::Creator creator, std::string progId = {}) {
        m_cookies.push_back(CoRegisterClassObject(clsid, MakeCom<ClassFactory>(std::move(creator)), progId));
    }
    std::string Page(const std::string& name, const std::string& html) {
        return "file://" + m_root.WriteFile("pages/" + name, html);
    }
    // Each window gets its own context object. The enter hook swaps it into Log().currentContext
    // and returns a guard whose deleter restores the previous value, so currentContext is null
    // again once each call is over.
    static HostOptions WithContexts() {
        HostOptions options;
        options.context.create = [] { return std::make_shared<int>(0); };
        options.context.enter = [](void* context) {
            void* previous = std::exchange(Log().currentContext, context);
            return std::shared_ptr<void>(nullptr, [previous](void*) { Log().currentContext = previous; });
        };
        return options;
    }
    static ComPtr<test::TestSink> Advise(IWebBrowser2* browser) {
        return test::AdviseSink(ComPtr<IWebBrowser2>(browser));
    }
    // The navigation only has to be accepted; RunUntilIdle then loads the page and its frames, so
    // events and page state can be checked on return.
    static void Navigate(BrowserHost& host, IWebBrowser2* browser, const std::string& url) {
        ASSERT_EQ(browser->Navigate(url, Variant(0), Variant(0), Variant(0), Variant(0)), S_OK);
        host.RunUntilIdle();
    }
    static HRESULT ShowBar(IWebBrowser2* browser, const CLSID& clsid, bool show) {
        return browser->ShowBrowserBar(GuidToString(clsid), show, Variant(0));
    }
    // The calls logged from `from` on.
    static std::vector<std::string> CallsFrom(size_t from) {
        // `from` is a mark taken earlier as Log().calls.size().
        return {Log().calls.begin() + static_cast<std::ptrdiff_t>(from), Log().calls.end()};
    }

    test::TempRoot m_root;
    std::vector<uint32_t> m_cookies;
};

TEST_F(BrowserHostTest, EventsComeFramesFirstWithTheirOwnBrowsersAndBusyOnlyBetweenTheTopLevelEvents) {
    BrowserHost host;
    auto browser = host.OpenWindow().Browser();
    // Starting from COMPLETE proves that get_ReadyState wrote UNINITIALIZED itself.
    READYSTATE state = READYSTATE_COMPLETE;
    ComPtr<IUnknown> document;
    ASSERT_EQ(browser->get_ReadyState(&state), S_OK);
    ASSERT_EQ(browser->get_Document(&document), S_OK);
    EXPECT_EQ(state, READYSTATE_UNINITIALIZED);
    EXPECT_FALSE(document);

    const std::string inner = Page("inner.html", "<input name=deep>");
    const std::string frame = Page("frame.html", "<iframe src=\"" + inner + "\"></iframe><input name=a>");
    // The pages nest three deep: top frames frame, which frames inner.
    const std::string top = Page("top.html", "<iframe src=\"" + frame + "\"></iframe><form><input name=b></form>");
    auto sink = Advise(browser.Get());
    Navigate(host, browser.Get(), top);

    // Each of the three documents gives one BeforeNavigate2 and one DocumentComplete.
    // Before-navigates go from the outside in, and completes go from the inside out.
    ASSERT_EQ(sink->events.size(), 6u);
    const auto& e = sink->events;
    const std::vector<std::pair<DISPID, std::string>> expected = {
        {DISPID_BEFORENAVIGATE2, top},    {DISPID_BEFORENAVIGATE2, frame},  {DISPID_BEFORENAVIGATE2, inner},
        {DISPID_DOCUMENTCOMPLETE, inner}, {DISPID_DOCUMENTCOMPLETE, frame}, {DISPID_DOCUMENTCOMPLETE, top}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(e[i].id, expected[i].first) << i;
        EXPECT_EQ(e[i].url, expected[i].second) << i;
    }
    // The top browser is named only in the top page's events; each frame has its own browser
    // object, shared by both of that frame's events.
    const auto topIdentity = Identity(browser.Get());
    EXPECT_EQ(e[0].about, topIdentity);
    EXPECT_EQ(e[5].about, topIdentity);
    EXPECT_NE(e[1].about, topIdentity);
    EXPECT_NE(e[1].about, e[2].about);
    EXPECT_EQ(e[1].about, e[4].about); // one frame, one browser object
    // Busy is false at the top page's first and last events and true for the frame events in
    // between.
    EXPECT_FALSE(e[0].busy);
    EXPECT_TRUE(e[1].busy && e[3].busy && e[4].busy);
    EXPECT_FALSE(e[5].busy);
    EXPECT_EQ(e[5].state, READYSTATE_COMPLETE);

    // Each page window hands out the browser object its events named.
    BrowserWindow& window = *host.WindowOf(browser.Get());
    // This is the outer frame's window; its service provider must hand out the browser its events
    // named.
    Window& frameWindow = *window.Page()->GetDocument().Frames().at(0);
    ComPtr<IServiceProvider> provider;
    ComPtr<IWebBrowser2> frameBrowser;
    ASSERT_EQ(WindowObject(frameWindow)->QueryInterface(IServiceProvider::kIid, provider.PutVoid()), S_OK);
    ASSERT_EQ(provider->QueryService(SID_SWebBrowserApp, IWebBrowser2::kIid, frameBrowser.PutVoid()), S_OK);
    EXPECT_EQ(Identity(frameBrowser.Get()), e[1].about);
    EXPECT_EQ(test::BrowserOfSite(WindowObject(*window.Page()).Get()).Get(), browser.Get());

    // Only after the load does get_Document return a document, and its URL is the top page's.
    ASSERT_EQ(browser->get_Document(&document), S_OK);
    ComPtr<IHTMLDocument2> html;
    ASSERT_EQ(document->QueryInterface(IHTMLDocument2::kIid, html.PutVoid()), S_OK);
    std::string url;
    ASSERT_EQ(html->get_URL(&url), S_OK);
    EXPECT_EQ(url, top);
}

TEST_F(BrowserHostTest, ANavigationAskedForInsideAnEventRunsAfterIt) {
    BrowserHost host;
    auto browser = host.OpenWindow().Browser();
    const std::string first = Page("first.html", "<p>1</p>");
    const std::string second = Page("second.html", "<p>2</p>");
    auto sink = Advise(browser.Get());
    sink->onEvent = [&](const SeenEvent& seen) {
        if (seen.id == DISPID_DOCUMENTCOMPLETE && seen.url == first)
            (void)browser->Navigate(second, Variant(0), Variant(0), Variant(0), Variant(0));
    };
    Navigate(host, browser.Get(), first);
    // There are four events, with the second page's BeforeNavigate2 after the first page's
    // DocumentComplete: the navigation asked for in the handler was held until the event returned.
    ASSERT_EQ(sink->events.size(), 4u);
    EXPECT_EQ(sink->events[1].url, first);
    EXPECT_EQ(sink->events[2].url, second);
    EXPECT_EQ(sink->events[3].url, second);
    // The handler is cleared because it captures this test's browser by reference.
    sink->onEvent = nullptr;
}

// A call into the add-on that runs a loop of its own (a modal dialog) keeps the page: a navigation asked for
// meanwhile waits until the call is over.
TEST_F(BrowserHostTest, ANavigationWaitsWhileACallRunsAModalLoop) {
    bool inCall = false;
    HostOptions options;
    // mayNavigate stands in for being inside a modal call: while inCall is true, the host must not
    // navigate.
    options.mayNavigate = [&] { return !inCall; };
    BrowserHost host(options);
    BrowserWindow& window = host.OpenWindow();
    const std::string first = Page("first.html", "<p>1</p>");
    Navigate(host, window.Browser().Get(), first);
    inCall = true;
    (void)window.Browser()->Navigate(Page("second.html", "<p>2</p>"), Variant(0), Variant(0), Variant(0), Variant(0));
    // The pending navigation is refused and still queued; it runs once mayNavigate allows it.
    EXPECT_FALSE(host.ProcessPending()); // what the modal loop's timer would run
    EXPECT_EQ(window.LocationURL(), first);
    EXPECT_TRUE(host.HasPending());
    inCall = false;
    host.RunUntilIdle();
    EXPECT_NE(window.LocationURL(), first);
}

TEST_F(BrowserHostTest, PagesComeOverHttpAndFailuresStillCompleteWithAnErrorPage) {
    test::LocalHttpServer server;
    // The literal is split after the escape because a following "e" is itself a hex digit and
    // would be taken into the escape.
    server.Route("/page.html", {test::HttpRoute::Mode::Body, 200, "text/html; charset=utf-8",
                                "<title>T</title><form><input name=q value=\"Stra\xC3\x9F"
                                "e\"></form>"});
    server.Route("/notes.txt", {test::HttpRoute::Mode::Body, 200, "text/plain", "a < b"});
    // This route never answers, so the 300 ms timeout must end the load with an error page rather
    // than hang.
    server.Route("/silent", {test::HttpRoute::Mode::Silent, 200, "text/html", ""});
    HostOptions options;
    options.limits.timeout = std::chrono::milliseconds(300);
    BrowserHost host(options);
    auto browser = host.OpenWindow().Browser();
    auto sink = Advise(browser.Get());
    BrowserWindow& window = *host.WindowOf(browser.Get());

    struct Case {
        std::string path;
        std::string type;
        std::string title;
    };
    // Plain text gives a text document with no title. A missing path or an answer that never comes
    // both complete with the error page's HTML document.
    for (const Case& c : std::vector<Case>{{"/page.html", "HTML Document", "T"},
                                           {"/notes.txt", "Text Document", ""},
                                           {"/missing", "HTML Document", "Navigation failed"},
                                           {"/silent", "HTML Document", "Navigation failed"}}) {
        sink->events.clear();
        const auto started = std::chrono::steady_clock::now();
        Navigate(host, browser.Get(), server.Url(c.path));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.path;
        // Each navigation gives exactly two events because none of these pages has frames.
        ASSERT_EQ(sink->events.size(), 2u) << c.path;
        EXPECT_EQ(sink->events[1].id, DISPID_DOCUMENTCOMPLETE) << c.path;
        std::string type;
        ASSERT_EQ(browser->get_Type(&type), S_OK);
        EXPECT_EQ(type, c.type) << c.path;
        EXPECT_EQ(window.Page()->GetDocument().Title(), c.title) << c.path;
    }
    Navigate(host, browser.Get(), server.Url("/page.html"));
    // The UTF-8 value sent by the server is read back as "Stra\xDF" "e", not as the bytes sent;
    // the literal is split as above.
    EXPECT_EQ(window.Page()->GetDocument().Forms().at(0)->Controls().at(0)->Value(), "Stra\xDF"
                                                                                     "e");

    // A page from the web frames pages from the web, never local files.
    const std::string local = Page("local.html", "<input name=secret>");
    server.Route("/framed.html", {test::HttpRoute::Mode::Body, 200, "text/html",
                                  "<iframe src=\"" + local + "\"></iframe><iframe src=\"/page.html\"></iframe>"});
    Navigate(host, browser.Get(), server.Url("/framed.html"));
    const auto& frames = window.Page()->GetDocument().Frames();
    ASSERT_EQ(frames.size(), 2u);
    // The local-file frame must contain no input, while the same-server frame loads its form.
    for (const Element* element : frames[0]->GetDocument().All())
        EXPECT_NE(element->Tag(), "input");
    EXPECT_EQ(frames[1]->GetDocument().Forms().size(), 1u);

    // Frames that never answer share the page's time budget.
    std::string silentFrames;
    // There are twenty silent frames. If each waited its own 300 ms, the load would take about six
    // seconds, so the bound of three seconds shows that they share one budget.
    for (int i = 0; i < 20; ++i)
        silentFrames += "<iframe src=\"/silent?" + std::to_string(i) + "\"></iframe>";
    server.Route("/many-frames.html", {test::HttpRoute::Mode::Body, 200, "text/html", silentFrames});
    const auto started = std::chrono::steady_clock::now();
    Navigate(host, browser.Get(), server.Url("/many-frames.html"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    // The timed-out frames still exist as frames.
    EXPECT_EQ(window.Page()->GetDocument().Frames().size(), 20u);
}

TEST_F(BrowserHostTest, ToolBandsOpenWithTheWindowAndBarsTakeTurnsInTheBarArea) {
    BrowserHost host(WithContexts());
    BrowserWindow& window = host.OpenWindow();
    auto browser = window.Browser();
    // Opening a window sites and shows the tool band and nothing else.
    EXPECT_EQ(Log().calls, (std::vector<std::string>{"ToolBand.SetSite", "ToolBand.GetWindow", "ToolBand.GetBandInfo",
                                                     "ToolBand.ShowDW(1)"}));
    // Every add-on call ran inside this window's context, and the guard left no context current
    // afterwards.
    for (void* context : Log().contexts)
        EXPECT_EQ(context, window.Context());
    EXPECT_EQ(Log().currentContext, nullptr);

    size_t mark = Log().calls.size();
    ASSERT_EQ(ShowBar(browser.Get(), test::kLinksBarId, true), S_OK);
    EXPECT_EQ(CallsFrom(mark),
              (std::vector<std::string>{"Links.SetSite", "Links.GetWindow", "Links.GetBandInfo", "Links.ShowDW(1)"}));
    mark = Log().calls.size();
    ASSERT_EQ(ShowBar(browser.Get(), test::kFormsBarId, true), S_OK);
    // Showing a second bar closes the first: the bar area holds one bar at a time.
    EXPECT_EQ(CallsFrom(mark), (std::vector<std::string>{"Links.CloseDW", "Links.SetSite(null)", "Forms.SetSite",
                                                         "Forms.GetWindow", "Forms.GetBandInfo", "Forms.ShowDW(1)"}));
    const auto* forms = window.FindBand(test::kFormsBarId);
    ASSERT_NE(forms, nullptr);
    EXPECT_EQ(forms->info.wszTitle, u"Forms");
    // Bars are placed in the bar area and tool bands in the band area.
    EXPECT_EQ(forms->window, window.BarArea());
    EXPECT_EQ(window.FindBand(test::kToolBandId)->window, window.BandArea());
    // Every object of the window reaches the one browser pointer through its site.
    EXPECT_EQ(test::BrowserOfSite(forms->site->Identity()).Get(), browser.Get());
    EXPECT_EQ(test::BrowserOfSite(window.FindBand(test::kToolBandId)->site->Identity()).Get(), browser.Get());

    // Hiding the tool band hides it (it stays) and its own ShowDW closes the bar.
    mark = Log().calls.size();
    ASSERT_EQ(ShowBar(browser.Get(), test::kToolBandId, false), S_OK);
    EXPECT_EQ(CallsFrom(mark),
              (std::vector<std::string>{"ToolBand.ShowDW(0)", "Forms.CloseDW", "Forms.SetSite(null)"}));
    // One band remains: the Forms bar was removed, while the tool band is kept but not shown.
    ASSERT_EQ(window.Bands().size(), 1u);
    EXPECT_FALSE(window.Bands()[0]->shown);
    mark = Log().calls.size();
    ASSERT_EQ(ShowBar(browser.Get(), test::kToolBandId, true), S_OK);
    EXPECT_EQ(CallsFrom(mark), (std::vector<std::string>{"ToolBand.ShowDW(1)"}));

    // A command button is not a band, and a string that is no class id is refused the same way.
    EXPECT_EQ(ShowBar(browser.Get(), test::kButtonId, true), E_INVALIDARG);
    EXPECT_EQ(browser->ShowBrowserBar("no class id", true, Variant(0)), E_INVALIDARG);
}

TEST_F(BrowserHostTest, TheExplorerBarsOnOfferAreTheClassesOfABarCategory) {
    // Links gets a title through its default value. The button class gets a key but no bar
    // category, so the list stays at the two bars from SetUp.
    RegKey::Create(RootKey::ClassesRoot, "CLSID\\" + GuidToString(test::kLinksBarId))->WriteString("", "Links");
    (void)RegKey::Create(RootKey::ClassesRoot, "CLSID\\" + GuidToString(test::kButtonId) + "\\InProcServer32");
    const auto bars = ListExplorerBars();
    ASSERT_EQ(bars.size(), 2u);
    std::map<GUID, std::string> titles;
    for (const auto& bar : bars) {
        EXPECT_EQ(bar.kind, BandKind::VerticalBar);
        titles[bar.clsid] = bar.title;
    }
    EXPECT_EQ(titles, (std::map<GUID, std::string>{{test::kLinksBarId, "Links"}, {test::kFormsBarId, ""}}));
}

TEST_F(BrowserHostTest, KeysGoToTheBandWithTheFocusUntilItHandsOneBack) {
    BrowserHost host;
    BrowserWindow& window = host.OpenWindow();
    ASSERT_EQ(ShowBar(window.Browser().Get(), test::kLinksBarId, true), S_OK);
    size_t mark = Log().calls.size();
    ASSERT_EQ(window.ActivateBand(test::kToolBandId), S_OK);
    ASSERT_EQ(window.ActivateBand(test::kLinksBarId), S_OK);
    // The band taking the focus from another first deactivates it. Links receives 'A' as 65 and
    // takes it; key 9 comes back S_FALSE and the host then deactivates Links.
    EXPECT_EQ(window.TranslateBandKey({0, 0x100, 'A', 0}), S_OK);
    EXPECT_EQ(window.TranslateBandKey({0, 0x100, 9, 0}), S_FALSE);
    EXPECT_EQ(window.TranslateBandKey({0, 0x100, 'B', 0}), S_FALSE); // the page has the focus again
    EXPECT_EQ(CallsFrom(mark), (std::vector<std::string>{"ToolBand.UIActivateIO(1)", "ToolBand.UIActivateIO(0)",
                                                         "Links.UIActivateIO(1)", "Links.TranslateAcceleratorIO(65)",
                                                         "Links.TranslateAcceleratorIO(9)", "Links.UIActivateIO(0)"}));
    // Forms was never shown in this window, so it cannot be activated.
    EXPECT_EQ(window.ActivateBand(test::kFormsBarId), E_INVALIDARG);
}

TEST_F(BrowserHostTest, QuitSendsOnQuitNotBusyThenClosesEveryBand) {
    BrowserHost host;
    BrowserWindow& window = host.OpenWindow();
    auto browser = window.Browser();
    ASSERT_EQ(ShowBar(browser.Get(), test::kLinksBarId, true), S_OK);
    auto sink = Advise(browser.Get());
    const size_t mark = Log().calls.size();
    ASSERT_EQ(browser->Quit(), S_OK);
    // The sink hears Quit first, before any band is closed; the shown bar is closed before the
    // tool band.
    EXPECT_EQ(CallsFrom(mark), (std::vector<std::string>{"Sink.253", "Links.CloseDW", "Links.SetSite(null)",
                                                         "ToolBand.CloseDW", "ToolBand.SetSite(null)"}));
    EXPECT_FALSE(sink->events.at(0).busy);
    EXPECT_TRUE(window.Closed());
    EXPECT_TRUE(window.Bands().empty());
    bool busy = false;
    // Once the window is closed, its browser refuses further calls, and the host no longer lists
    // the window.
    EXPECT_EQ(browser->get_Busy(&busy), E_UNEXPECTED);
    EXPECT_EQ(browser->Quit(), E_UNEXPECTED);
    EXPECT_TRUE(host.Windows().empty());
}

TEST_F(BrowserHostTest, TheCommandBarButtonIsSitedOnceAndRunWithTheWindowsBrowser) {
    BrowserHost host;
    BrowserWindow& window = host.OpenWindow();
    const auto buttons = ListCommandButtons();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].objectClass, test::kButtonId);
    EXPECT_EQ(buttons[0].buttonText, "Test");
    const size_t mark = Log().calls.size();
    ASSERT_EQ(window.PressCommandButton(buttons[0]), S_OK);
    ASSERT_EQ(window.PressCommandButton(buttons[0]), S_OK);
    // Pressing twice sites the button once, and each press asks QueryStatus before Exec.
    EXPECT_EQ(CallsFrom(mark), (std::vector<std::string>{"Button.SetSite", "Button.QueryStatus", "Button.Exec",
                                                         "Button.QueryStatus", "Button.Exec"}));
    EXPECT_EQ(test::TestButton::browser.Get(), window.Browser().Get());
}

class RecordingListener final : public PageEventListener {
public:
    // This listener keeps only the type of each event it is given.
    void OnPageEvent(const PageEvent& event, Element&) override { seen.push_back(event.type); }
    std::vector<PageEventType> seen;
};

TEST_F(BrowserHostTest, AContextMenuEntryRunsItsObjectWithTheRightClickedPagesWindow) {
    BrowserHost host(WithContexts());
    BrowserWindow& window = host.OpenWindow();
    auto browser = window.Browser();
    Navigate(host, browser.Get(), Page("form.html", "<form action=go><input name=a><input name=b></form>"));
    Element& field = *window.Page()->GetDocument().Forms().at(0)->Controls().at(1);
    RecordingListener listener;
    field.AddEventListener(listener);
    const auto entries = ListContextMenuEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "Test: Clear");
    EXPECT_EQ(entries[0].contexts, 5);

    // The user's right click delivers Focus and then ContextMenu to the field before the entry
    // runs.
    window.Act([&](UserActions& user) { user.RightClick(field); });
    ASSERT_EQ(window.RunContextMenuEntry(entries[0], field), S_OK);
    // The right click reached the page once, as the user gave it: the entry gives none of its own.
    EXPECT_EQ(listener.seen, (std::vector<PageEventType>{PageEventType::Focus, PageEventType::ContextMenu}));
    ASSERT_TRUE(Log().Has("Menu.Unlink"));
    // The menu object ran in the window's context and was given the window's own browser.
    EXPECT_EQ(Log().contexts.back(), window.Context());
    EXPECT_EQ(Identity(test::TestMenuObject::windowBrowser.Get()), Identity(browser.Get()));
    field.RemoveEventListener(listener);

    ContextMenuEntry broken = entries[0];
    // Both broken entries must fail: a resource page in a library that does not exist, and an http
    // page on a port that nothing answers.
    broken.page = "res:///no/such/library.so/HTML/UNLINK";
    EXPECT_TRUE(Failed(window.RunContextMenuEntry(broken, field)));
    broken.page = "http://127.0.0.1:1/page.html";
    EXPECT_TRUE(Failed(window.RunContextMenuEntry(broken, field)));
}

TEST_F(BrowserHostTest, TheAutomationBrowserIsAHiddenWindowWithItsToolBands) {
    BrowserHost host;
    host.RegisterAutomationBrowser();
    ComPtr<IWebBrowser2> browser;
    // The browser is created by its prog id, which works only after RegisterAutomationBrowser.
    ASSERT_EQ(CreateComObject(kAutomationBrowserProgId, browser), S_OK);
    BrowserWindow* window = host.WindowOf(browser.Get());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Visible());
    // The automation window and its band area stay hidden, while an ordinary window's band area is
    // visible.
    EXPECT_FALSE(IsWindowVisible(window->BandArea())); // what the add-on makes there stays unseen
    EXPECT_TRUE(IsWindowVisible(host.OpenWindow().BandArea()));
    ASSERT_NE(window->FindBand(test::kToolBandId), nullptr);
    EXPECT_EQ(ShowBar(browser.Get(), test::kToolBandId, true), S_OK);
    // Quit closes the hidden window and takes its tool band's site away.
    EXPECT_EQ(browser->Quit(), S_OK);
    EXPECT_TRUE(window->Closed());
    EXPECT_TRUE(Log().Has("ToolBand.SetSite(null)"));
}

} // namespace
} // namespace ovra
