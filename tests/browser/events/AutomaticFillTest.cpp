// The automatic fill when a page has loaded: a form stored for the page is filled from its entries, a form of
// the same site and action stored under another page of the same origin fills one that is not stored, and
// nothing stored for another origin reaches the page or its frames; a locked profile is asked for at most
// once per page, and never in a hidden window.

#include "core/PwdCache.h"
#include "tests/browser/events/EventsFixture.h"
#include "tests/platform/host/LocalHttpServer.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

constexpr char kForm[] = "<form action=/go>Colour <input name=colour></form>";

void Store(const test::EventsMachine& m, const std::string& site, const std::vector<std::string>& formKeys) {
    MemIniFile::Modify(m.SitesFile(), [&](MemIniFile& sites) {
        for (size_t i = 0; i < formKeys.size(); ++i)
            sites.WriteString(site, "f" + std::to_string(i + 1), formKeys[i]);
    });
    MemIniFile::Modify(m.FormsFile(), [&](MemIniFile& forms) {
        for (const std::string& key : formKeys)
            forms.WriteString(key, "colour.value", "from " + key.substr(0, key.find('|')));
    });
}

TEST(AutomaticFillTest, AStoredPageFormIsFilledAndAnotherSitesFormNeverIs) {
    test::LocalHttpServer server;
    for (const char* path : {"/login", "/other"})
        server.Route(path, {test::HttpRoute::Mode::Body, 200, "text/html", kForm});
    test::EventsMachine m;
    RegWriteInteger("AutoFill", 1, kSectionCommon);
    const std::string page = server.Url("/login");
    // The same site key (the host), the same action, but another port, and another scheme.
    const std::string spoofPort = "http://127.0.0.1:1/login|/go";
    const std::string spoofScheme = "https://127.0.0.1:" + std::to_string(server.Port()) + "/login|/go";
    Store(m, "127.0.0.1", {spoofPort, spoofScheme});
    m.Navigate(page);
    EXPECT_EQ(m.Field("colour").Value(), "");

    // A form stored under another page of this very origin is used; the page's own stored form wins.
    const std::string sameOrigin = server.Url("/other") + "|/go";
    Store(m, "127.0.0.1", {spoofPort, spoofScheme, sameOrigin});
    m.Navigate(page);
    EXPECT_EQ(m.Field("colour").Value(), "from " + server.Url("/other"));
    Store(m, "127.0.0.1", {page + "|/go"});
    m.Navigate(page);
    EXPECT_EQ(m.Field("colour").Value(), "from " + page);
}

TEST(AutomaticFillTest, FramesOfAnotherOriginAreNotFilled) {
    test::LocalHttpServer server;
    const std::string frame = "http://localhost:" + std::to_string(server.Port()) + "/frame";
    server.Route("/page", {test::HttpRoute::Mode::Body, 200, "text/html",
                           std::string(kForm) + "<iframe src='" + frame + "'></iframe>"});
    server.Route("/frame", {test::HttpRoute::Mode::Body, 200, "text/html", "First name <input name=first>"});
    test::EventsMachine m;
    RegWriteInteger("AutoFill", 1, kSectionCommon);
    Store(m, "127.0.0.1", {server.Url("/page") + "|/go"});
    m.Navigate(server.Url("/page"));
    EXPECT_EQ(m.Field("colour").Value(), "from " + server.Url("/page"));
    ASSERT_EQ(m.window.Page()->GetDocument().Frames().size(), 1u);
    Element* first = FindNamedElement(m.window.Page()->GetDocument().Frames()[0]->GetDocument(), "first");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Value(), "");
    // Asked for, the toolbar's fill fills the frame too.
    m.machine.Toolbar().Click(120);
    EXPECT_EQ(first->Value(), "Anna");
}

TEST(AutomaticFillTest, ALockedProfileIsAskedForOncePerPageAndNeverInAHiddenWindow) {
    for (const bool visible : {true, false}) {
        SCOPED_TRACE(visible ? "shown" : "hidden");
        test::EventsMachine m(visible);
        m.machine.install.WriteProfile("Lock", {{"Personal", "FirstName", "Lou"}}, "pw");
        m.machine.install.Register({"Home", "Lock"});
        RegWriteInteger("AutoFill", 1, kSectionCommon);
        RegWriteString("CurrentProfile", "Lock", kSectionCommon); // the window still holds "Home"
        const std::string url = m.Open("page.html", "<form action=/a><input name=colour></form>"
                                                    "<form action=/b><input name=colour></form>");
        Store(m, "_", {url + "|/a", url + "|/b"});
        m.machine.install.asked.clear();
        m.Navigate(url);
        EXPECT_EQ(m.machine.install.asked.size(), visible ? 1u : 0u);
    }
}

} // namespace
} // namespace ovra
