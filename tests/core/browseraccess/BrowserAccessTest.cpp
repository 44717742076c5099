/*
 * Tests the helpers that act on a hosted browser: getting its HTML document, showing or hiding a
 * bar by class id, navigating, and previewing report markup for print. The fixture opens one
 * window from a BrowserHost and keeps its browser. Tests navigate and then run the host until
 * idle, because the window acts on a navigation only after the call returns. A last test checks
 * that, with the host's window-context hooks, each window's events run in a context of that
 * window's own.
 */
#include "core/browseraccess/BrowserAccess.h"
#include "core/WindowContext.h"
#include "core/browseraccess/HostWindowContext.h"
#include "platform/com/ComError.h"
#include "platform/dom/Document.h"
#include "platform/dom/Window.h"
#include "platform/host/BrowserHost.h"
#include "tests/fixtures/TempRoot.h"
#include "tests/platform/host/HostTestObjects.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

class BrowserAccessTest : public ::testing::Test {
protected:
    BrowserAccessTest() : m_window(m_host.OpenWindow()), m_browser(m_window.Browser()) {}

    // Writes the page under the temp root and returns its file URL.
    std::string Page(const std::string& name, const std::string& text) {
        return "file://" + m_root.WriteFile("pages/" + name, text);
    }
    // The navigation is only queued; RunUntilIdle lets the window load it before the test looks.
    void Show(const std::string& url) {
        NavigateTo(m_browser.Get(), url);
        m_host.RunUntilIdle();
    }
    // Also checks that the helper's answer agrees with whether it filled the pointer.
    bool HasDocument() {
        ComPtr<IHTMLDocument2> document;
        const bool has = GetHtmlDocument(m_browser.Get(), document);
        EXPECT_EQ(has, static_cast<bool>(document));
        return has;
    }

    test::TempRoot m_root;
    BrowserHost m_host;
    BrowserWindow& m_window;
    ComPtr<IWebBrowser2> m_browser;
};

TEST_F(BrowserAccessTest, AnHtmlDocumentOnlyOnceAnHtmlPageHasLoaded) {
    EXPECT_FALSE(HasDocument());
    EXPECT_FALSE(IsHtmlBrowser(nullptr));
    ComPtr<IHTMLDocument2> none;
    EXPECT_FALSE(GetHtmlDocument(nullptr, none));

    const std::string page = Page("page.html", "<iframe src=\"" + Page("frame.html", "<p>f</p>") + "\"></iframe>");
    // A frame's BeforeNavigate2 comes while the window is loading (ready state 1), its DocumentComplete once
    // the window is interactive (3).
    auto sink = test::AdviseSink(m_browser);
    std::vector<bool> seenWhileLoading;
    // Records, for each event arriving while the window is busy, whether a document is available.
    // The expected result is no document at the frame's BeforeNavigate2 and one by its
    // DocumentComplete.
    sink->onEvent = [&](const test::SeenEvent& seen) {
        if (seen.busy)
            seenWhileLoading.push_back(HasDocument());
    };
    Show(page);
    EXPECT_EQ(seenWhileLoading, (std::vector<bool>{false, true}));
    sink->onEvent = nullptr;

    ComPtr<IHTMLDocument2> document;
    ASSERT_TRUE(GetHtmlDocument(m_browser.Get(), document));
    std::string url;
    ASSERT_EQ(document->get_URL(&url), S_OK);
    EXPECT_EQ(url, page);
    EXPECT_TRUE(IsHtmlBrowser(m_browser.Get()));

    // A plain-text page and a folder listing both leave the browser without an HTML document.
    Show(Page("notes.txt", "plain"));
    EXPECT_FALSE(IsHtmlBrowser(m_browser.Get()));
    EXPECT_FALSE(HasDocument());
    Show("file://" + m_root.Path() + "pages");
    EXPECT_FALSE(HasDocument());
}

TEST_F(BrowserAccessTest, BarsAndNavigationGoThroughTheBrowser) {
    // Registers a factory for the test band and marks its class as an info band in the registry,
    // so ShowBrowserBar can create it. The button id has no such entry, and the call throws
    // ComError.
    const uint32_t cookie = CoRegisterClassObject(
        test::kLinksBarId,
        MakeCom<ClassFactory>([] { return ComPtr<IUnknown>(MakeCom<test::TestBand>("Links")->Identity()); }));
    (void)RegKey::Create(RootKey::ClassesRoot, "CLSID\\" + GuidToString(test::kLinksBarId) +
                                                   "\\Implemented Categories\\" + GuidToString(CATID_InfoBand));
    ShowBrowserBar(m_browser.Get(), test::kLinksBarId, true);
    ASSERT_NE(m_window.FindBand(test::kLinksBarId), nullptr);
    ShowBrowserBar(m_browser.Get(), test::kLinksBarId, false);
    EXPECT_EQ(m_window.FindBand(test::kLinksBarId), nullptr);
    EXPECT_THROW(ShowBrowserBar(m_browser.Get(), test::kButtonId, true), ComError);
    (void)CoRevokeClassObject(cookie);

    const std::string page = Page("next.html", "<p>next</p>");
    NavigateTo(m_browser.Get(), page);
    EXPECT_EQ(m_window.LocationURL(), ""); // the window opens it after the call
    m_host.RunUntilIdle();
    EXPECT_EQ(m_window.LocationURL(), page);
    // Once the window has quit, navigating its browser throws.
    m_window.Quit();
    EXPECT_THROW(NavigateTo(m_browser.Get(), page), ComError);
}

// ShowHtmlPrintPreview creates a separate browser through the class registered for
// CLSID_InternetExplorer and previews the report there. The viewed page's document, title, typed
// value and preview count must stay untouched. The sink copies the report page's title, text and
// preview count at quit, because the page is gone afterwards.
TEST_F(BrowserAccessTest, PrintPreviewShowsTheReportApartAndLeavesTheViewedPageAsItWas) {
    // The report's browser, as the automation class makes it, tells what its page held when it quits.
    struct Report {
        std::string title;
        std::string text;
        int previews = -1;
    } report;
    std::vector<ComPtr<test::TestSink>> sinks;
    const uint32_t cookie =
        CoRegisterClassObject(CLSID_InternetExplorer, MakeCom<ClassFactory>([&] {
                                  BrowserWindow& window = m_host.OpenWindow(false);
                                  window.RunNavigation("about:blank");
                                  auto& sink = sinks.emplace_back(test::AdviseSink(window.Browser()));
                                  sink->onEvent = [&report, &window](const test::SeenEvent& seen) {
                                      if (seen.id != DISPID_ONQUIT)
                                          return;
                                      Document& page = window.Page()->GetDocument();
                                      report = {page.Title(), page.Body()->TextContent(), page.PrintPreviewCount()};
                                  };
                                  return IdentityOf(window.Browser().Get());
                              }),
                              kAutomationBrowserProgId);
    Show(Page("form.html", "<title>Shop</title><form><input name=card></form>"));
    Document& viewed = m_window.Page()->GetDocument();
    Element& field = *viewed.Forms().at(0)->Controls().at(0);
    // The value is typed as by the user; the preview must leave this input unchanged.
    field.SetValue("typed by the user", ChangeSource::User);

    ShowHtmlPrintPreview("<html><body><p>Report of the forms</p></body></html>", m_browser.Get(), "Forms of a site");

    EXPECT_EQ(&m_window.Page()->GetDocument(), &viewed);
    EXPECT_EQ(viewed.Title(), "Shop");
    EXPECT_EQ(field.Value(), "typed by the user");
    EXPECT_EQ(viewed.PrintPreviewCount(), 0);
    EXPECT_EQ(report.title, "Forms of a site");
    EXPECT_NE(report.text.find("Report of the forms"), std::string::npos);
    EXPECT_EQ(report.previews, 1);
    // The report's window is gone once the preview is over.
    EXPECT_EQ(m_host.Windows(), std::vector<BrowserWindow*>{&m_window});

    // Without an HTML page in the browser nothing is shown.
    Show(Page("notes.txt", "plain"));
    ShowHtmlPrintPreview("<p>x</p>", m_browser.Get(), "t");
    // Still one sink: no report browser was created for a non-HTML page.
    EXPECT_EQ(sinks.size(), 1u);
    for (auto& sink : sinks)
        sink->onEvent = nullptr;
    (void)CoRevokeClassObject(cookie);
}

// Two windows fire two events each. Events of one window share a context, the two windows'
// contexts differ, neither is the outer thread's context, and the outer context is current again
// afterwards.
TEST(HostWindowContextTest, EachWindowsEventsRunInThatWindowsOwnContext) {
    test::TempRoot root;
    HostOptions options;
    options.context = HostWindowContextHooks();
    BrowserHost host(options);
    WindowContext* const outside = &CurrentWindowContext();
    std::vector<WindowContext*> seen;
    std::vector<ComPtr<test::TestSink>> sinks;
    for (int i = 0; i < 2; ++i) {
        auto browser = host.OpenWindow().Browser();
        auto sink = test::AdviseSink(browser);
        sink->onEvent = [&seen](const test::SeenEvent&) { seen.push_back(&CurrentWindowContext()); };
        NavigateTo(browser.Get(), "about:blank");
        sinks.push_back(sink);
    }
    host.RunUntilIdle();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[2], seen[3]);
    EXPECT_NE(seen[0], seen[2]);
    EXPECT_NE(seen[0], outside);
    EXPECT_EQ(&CurrentWindowContext(), outside);
    for (auto& sink : sinks)
        sink->onEvent = nullptr;
}

} // namespace
} // namespace ovra
