/*
 * Tests for LoadPage and AddressWithScheme. Local files, folders and about:blank must load with a
 * document type and HTML that holds the expected text. A failing load must return nothing, with an
 * error that names both the address and the cause, and it must end within five seconds under
 * HttpLimits on size and time. Served pages come from routes on a LocalHttpServer and local ones
 * from files a TempRoot writes. The charset cases check that a Content-Type charset outranks one
 * the markup declares.
 */
#include "platform/host/PageSource.h"
#include "tests/fixtures/TempRoot.h"
#include "tests/platform/host/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace ovra {
namespace {

using test::HttpRoute;

TEST(PageSourceTest, AnAddressWithoutSchemeIsAWebAddress) {
    struct Case {
        const char* address;
        const char* opened;
    };
    for (const Case& c :
         {Case{"example.com", "http://example.com"}, Case{"example.com/a/b?x=1", "http://example.com/a/b?x=1"},
          Case{"example.com:8080/a", "http://example.com:8080/a"}, Case{"localhost:631", "http://localhost:631"},
          Case{"https://example.com/", "https://example.com/"}, Case{"file:///tmp/a.htm", "file:///tmp/a.htm"},
          Case{"about:blank", "about:blank"}, Case{"mailto:a@b.example", "mailto:a@b.example"}, Case{"", ""}})
        EXPECT_EQ(AddressWithScheme(c.address), c.opened) << c.address;
}

TEST(PageSourceTest, LocalPagesByKind) {
    test::TempRoot root;
    // The upper-case .HTM extension must still give an HTML Document.
    const std::string html = root.WriteFile("site/page.HTM", "<p>caf\xC3\xA9</p>");
    // A raw 0xE9 byte, and a '<' that the text wrapper must escape as &lt; inside its <pre>.
    const std::string text = root.WriteFile("site/notes.txt", "a<b \xE9");
    struct Case {
        std::string url;
        std::string type;
        std::string htmlHolds;
    };
    for (const Case& c :
         std::vector<Case>{{"about:blank", "HTML Document", "<body>"},
                           {"file://" + html, "HTML Document", "caf\xE9"},                // UTF-8 read as Windows-1252
                           {"file://" + text, "Text Document", "<pre>a&lt;b \xE9</pre>"}, // 8-bit text kept
                           {"file://" + root.Path() + "site", "File Folder", "notes.txt"},
                           {"file://localhost" + root.Path() + "site/page%2EHTM", "HTML Document", "caf\xE9"}}) {
        std::string error;
        // Empty braces give the default HttpLimits; the test reads error only to report a failed
        // load.
        const auto page = LoadPage(c.url, {}, &error);
        ASSERT_TRUE(page) << c.url << ": " << error;
        EXPECT_EQ(page->type, c.type) << c.url;
        EXPECT_NE(page->html.find(c.htmlHolds), std::string::npos) << c.url << ": " << page->html;
    }
}

TEST(PageSourceTest, FailuresNameTheAddressAndTheCause) {
    test::TempRoot root;
    test::LocalHttpServer server;
    // Endless routes keep sending, so only the size limit can end /big, and its expected message
    // names 1048576 bytes. /endless-error must fail on its status instead. /silent must end with
    // cannot read, which the short time-out bounds.
    server.Route("/big", {HttpRoute::Mode::Endless, 200, "text/html", ""});
    server.Route("/silent", {HttpRoute::Mode::Silent, 200, "text/html", ""});
    server.Route("/endless-error", {HttpRoute::Mode::Endless, 503, "text/html", ""});
    server.Route("/nolength", {HttpRoute::Mode::BodyWithoutLength, 200, "text/html", "<p>all of it</p>"});
    HttpLimits limits;
    limits.maxBytes = 1024 * 1024;
    // Kept well below the five seconds each case may take.
    limits.timeout = std::chrono::milliseconds(400);
    struct Case {
        std::string url;
        std::string cause;
    };
    // /missing has no route, so a 404 is expected.
    for (const Case& c : std::vector<Case>{{"file://" + root.Path() + "missing.html", "cannot open"},
                                           {"file://relative.html", "not a local file"},
                                           {"ftp://example.com/page.html", "does not open"},
                                           {"javascript:alert(1)", "does not open"},
                                           {server.Url("/missing"), "status 404"},
                                           {server.Url("/endless-error"), "status 503"},
                                           {server.Url("/big"), "exceeds 1048576 bytes"},
                                           {server.Url("/silent"), "cannot read"}}) {
        const auto started = std::chrono::steady_clock::now();
        std::string error;
        EXPECT_FALSE(LoadPage(c.url, limits, &error)) << c.url;
        EXPECT_NE(error.find(c.cause), std::string::npos) << c.url << ": " << error;
        // The address must appear exactly as it was passed in.
        EXPECT_NE(error.find(c.url), std::string::npos) << error;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.url;
    }
    // The header's ISO-8859-1 makes these two bytes two characters, and html keeps them as the
    // same two bytes rather than joining them into one.
    server.Route("/latin1", {HttpRoute::Mode::Body, 200, "text/html; charset=ISO-8859-1", "\xC3\xA9"});
    const auto declared = LoadPage(server.Url("/latin1"), limits, nullptr);
    ASSERT_TRUE(declared);
    EXPECT_EQ(declared->html, "\xC3\xA9"); // two characters, as declared
    // A body sent with no length must still be read to its end.
    const auto whole = LoadPage(server.Url("/nolength"), limits, nullptr);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->html, "<p>all of it</p>");
}

// A page from a server is read in the charset its Content-Type names, before any its markup declares; a local
// page in the one its markup declares. ("\xF0" is "р" in windows-1251, "П" in KOI8-R.)
TEST(PageSourceTest, PagesAreReadInTheCharsetTheyAreServedOrSavedIn) {
    test::TempRoot root;
    test::LocalHttpServer server;
    // The header says windows-1251 and the markup says koi8-r; the header wins, so \xF0 must read
    // as &#1088;.
    server.Route("/page", {HttpRoute::Mode::Body, 200, "text/html; charset=windows-1251", "<meta charset=koi8-r>\xF0"});
    // An upper-case charset in quotes must still be recognised.
    server.Route("/text", {HttpRoute::Mode::Body, 200, "text/plain; charset=\"KOI8-R\"", "\xF0"});
    // With no charset in the header, the markup's koi8-r decides.
    server.Route("/undeclared", {HttpRoute::Mode::Body, 200, "text/html", "<meta charset=koi8-r>\xF0"});
    // A saved file has no header, so its markup's charset decides.
    const std::string saved = root.WriteFile("saved.html", "<meta charset=koi8-r>\xF0");
    struct Case {
        std::string url;
        std::string html;
    };
    for (const Case& c : std::vector<Case>{{server.Url("/page"), "<meta charset=koi8-r>&#1088;"},
                                           // text as the model keeps it ("&#1055;"), escaped into the <pre>
                                           {server.Url("/text"), "<pre>&amp;#1055;</pre>"},
                                           {server.Url("/undeclared"), "<meta charset=koi8-r>&#1055;"},
                                           {"file://" + saved, "<meta charset=koi8-r>&#1055;"}}) {
        std::string error;
        const auto page = LoadPage(c.url, {}, &error);
        ASSERT_TRUE(page) << c.url << ": " << error;
        EXPECT_NE(page->html.find(c.html), std::string::npos) << c.url << ": " << page->html;
    }
}

} // namespace
} // namespace ovra
