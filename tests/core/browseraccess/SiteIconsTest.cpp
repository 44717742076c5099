/*
 * Checks how a page's icon is found and stored. This covers the address built from a page URL and
 * an optional link, the file name made from the site, and the fetch into the Icon folder under the
 * install path within size and time limits. SetUp points DllPath at the temp root and runs core
 * startup, without which the fetch throws; it also sets small download limits, which TearDown
 * replaces with larger ones. Each page loads in a new top window, and the icon name is read from
 * its document.
 */
#include "core/browseraccess/SiteIcons.h"
#include "core/StartupPaths.h"
#include "platform/dom/Document.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/dom/Window.h"
#include "platform/registry/Registry.h"
#include "tests/fixtures/TempRoot.h"
#include "tests/platform/host/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace ovra {
namespace {

using test::HttpRoute;
namespace fs = std::filesystem;

// Fixed bytes that the server hands out as the body of icon routes.
const std::string kIcon = std::string("\0\0\1\0\1\0\x10\x10", 8) + std::string(40, '\x7F');

// An empty link gives /favicon.ico at the page host's root. A relative link resolves against the
// page's folder, and ".." stops at the root, so "../../../x.ico" from /page.htm gives /x.ico. A
// link starting "//" takes the page's scheme, letter case is kept, and the query or fragment of a
// page without a path is never read as a path.
TEST(SiteIconsTest, IconAddressesForEveryKindOfLink) {
    struct Case {
        std::string page;
        std::string link;
        std::string address;
    };
    for (const Case& c : std::vector<Case>{
             {"http://www.example.com/a/page.htm", "", "http://www.example.com/favicon.ico"},
             {"https://example.com:8443/a/page.htm?q=1", "/img/site.ico", "https://example.com:8443/img/site.ico"},
             {"ftp://example.com/dir/page.htm", "favicon.ico", "ftp://example.com/dir/favicon.ico"},
             {"http://example.com/dir/page.htm", "img/Site.ico", "http://example.com/dir/img/Site.ico"},
             {"http://example.com/dir/page.htm", "../img/x.ico", "http://example.com/img/x.ico"},
             {"http://example.com/page.htm", "../../../x.ico", "http://example.com/x.ico"},
             {"http://example.com/dir/", "./f.ico", "http://example.com/dir/f.ico"},
             {"https://example.com/page.htm", "//cdn.example.net/i.ico", "https://cdn.example.net/i.ico"},
             {"http://example.com/page.htm", "//cdn.example.net/i.ico", "http://cdn.example.net/i.ico"},
             {"http://example.com/page.htm", "/IMG/Site.ICO", "http://example.com/IMG/Site.ICO"},
             {"http://example.com/page.htm", "https://cdn.example.net/i.ico", "https://cdn.example.net/i.ico"},
             {"http://example.com", "", "http://example.com/favicon.ico"},
             {"http://example.com?next=/a/b.htm", "", "http://example.com/favicon.ico"},
             {"http://example.com#/a/b", "f.ico", "http://example.com/f.ico"},
         }) {
        EXPECT_EQ(FaviconAddress(c.page, c.link), c.address) << c.page << " + " << c.link;
    }
}

// Separators, colons, control characters, NUL and every leading dot become "_". For example,
// "../../etc/passwd" gives "___.._etc_passwd.ico", where the inner ".." is kept because its
// slashes are gone.
TEST(SiteIconsTest, IconFileNamesStayInsideTheFolder) {
    for (const auto& [site, name] :
         std::vector<std::pair<std::string, std::string>>{{"example.com", "example.com.ico"},
                                                          {"_", "_.ico"},
                                                          {"../../etc/passwd", "___.._etc_passwd.ico"},
                                                          {"..", "__.ico"},
                                                          {".hidden", "_hidden.ico"},
                                                          {"a\\b:c", "a_b_c.ico"},
                                                          {std::string("x\ny\0", 4), "x_y_.ico"}}) {
        const std::string file = IconFileName(site);
        EXPECT_EQ(file, name) << site;
        // Whatever the site, joining the name to the folder and normalizing must leave that folder
        // as the parent.
        EXPECT_EQ((fs::path("/icons") / file).lexically_normal().parent_path(), fs::path("/icons")) << site;
    }
}

class SiteIconsFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegKey::Create(RootKey::LocalMachine, "Software\\OvraScribe\\Common")
            ->WriteString("DllPath", m_root.Path() + "install/");
        RunCoreStartup();
        HttpLimits limits;
        limits.maxBytes = 1024 * 1024;
        limits.timeout = std::chrono::seconds(2); // short, yet long enough for a loaded machine
        SetDownloadLimits(limits);
    }
    void TearDown() override {
        // Puts back larger limits for the tests that follow.
        SetDownloadLimits({4u * 1024 * 1024, std::chrono::seconds(20), std::chrono::seconds(10)});
    }

    // The icon of a page at `url` whose markup links `link` (none when empty).
    std::string FaviconOf(const std::string& url, const std::string& link = {}) {
        auto window = Window::CreateTop();
        // The markup always holds a rel=icon link to /not-this.ico ahead of the optional Shortcut
        // Icon link. A given link wins; with none, the default /favicon.ico is fetched, never
        // /not-this.ico.
        const std::string head = link.empty() ? "" : "<link rel=\"Shortcut Icon\" href=\"" + link + "\">";
        window->Load("<html><head><link rel=icon href=/not-this.ico>" + head + "</head><body></body></html>", url);
        return GetFavicon(DocumentObject(window->GetDocument()).Get());
    }
    // Every file below the machine root, relative to it.
    std::vector<std::string> Files() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_root.Path())) {
            const auto relative = fs::relative(entry.path(), m_root.Path()).string();
            // Leaves out paths starting with "registry" or "run", so only the files written by the
            // fetch are compared.
            if (entry.is_regular_file() && !relative.starts_with("registry") && !relative.starts_with("run"))
                files.push_back(relative);
        }
        return files;
    }

    test::TempRoot m_root;
    test::LocalHttpServer m_server;
};

TEST_F(SiteIconsFetchTest, AnIconIsFetchedOnceIntoTheIconFolder) {
    m_server.Route("/img/site.ico", {HttpRoute::Mode::Body, 200, "image/x-icon", kIcon});
    // A second page of the same host reuses the stored file: one request, and one file named after
    // the host.
    EXPECT_EQ(FaviconOf(m_server.Url("/shop/page.html"), "/img/site.ico"), "127.0.0.1.ico");
    EXPECT_EQ(FaviconOf(m_server.Url("/shop/other.html"), "/img/site.ico"), "127.0.0.1.ico");
    EXPECT_EQ(m_server.Requests("/img/site.ico"), 1);
    EXPECT_EQ(Files(), std::vector<std::string>{"install/Icon/127.0.0.1.ico"});
}

// An endless body, a body above the 1 MB cap, no answer, a missing file and an unsupported scheme
// all give "" and leave no file. Each ends within SetUp's 2-second timeout.
TEST_F(SiteIconsFetchTest, FailedDownloadsLeaveNothingAndNeverHang) {
    m_server.Route("/endless.ico", {HttpRoute::Mode::Endless, 200, "image/x-icon", ""});
    m_server.Route("/huge.ico", {HttpRoute::Mode::Body, 200, "image/x-icon", std::string(50 * 1024 * 1024, 'x')});
    m_server.Route("/silent.ico", {HttpRoute::Mode::Silent, 200, "image/x-icon", ""});
    for (const std::string link :
         {"/endless.ico", "/huge.ico", "/silent.ico", "/missing.ico", "ftp://127.0.0.1/x.ico"}) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(FaviconOf(m_server.Url("/page.html"), link), "") << link;
        // Only a hang is caught here: the fetch ends by its own timeout, far below this bound.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60)) << link;
        EXPECT_EQ(Files(), std::vector<std::string>{}) << link;
    }
    EXPECT_LE(m_server.Requests("/missing.ico"), 1); // a failed fetch is not tried again
    // A local page has the site "_" and nothing to fetch.
    EXPECT_EQ(FaviconOf("file:///tmp/page.html"), "");
    EXPECT_EQ(Files(), std::vector<std::string>{});
    // Without an installation folder nothing is fetched at all.
    ASSERT_TRUE(RegKey::Open(RootKey::LocalMachine, "Software\\OvraScribe\\Common")->DeleteValue("DllPath"));
    // Startup is run again after DllPath is removed, so the missing folder takes effect; the call
    // throws before any request is made.
    RunCoreStartup();
    EXPECT_THROW((void)FaviconOf(m_server.Url("/page.html")), std::runtime_error);
    EXPECT_EQ(m_server.Requests("/favicon.ico"), 0);
}

TEST_F(SiteIconsFetchTest, AnAddressNamingAnotherSiteStillGetsTheIconOfItsOwnHost) {
    // "www." after the host names no site: the icon is the page's own host's.
    m_server.Route("/favicon.ico", {HttpRoute::Mode::Body, 200, "image/x-icon", kIcon});
    EXPECT_EQ(FaviconOf(m_server.Url("/page.html?www...")), "127.0.0.1.ico");
    EXPECT_EQ(Files(), std::vector<std::string>{"install/Icon/127.0.0.1.ico"});
}

// The answer is stored under the host name even though it is no icon. The second page therefore
// makes no request, but neither call reports an icon.
TEST_F(SiteIconsFetchTest, AnAnswerThatIsNoIconStaysAndGivesNoIcon) {
    m_server.Route("/favicon.ico", {HttpRoute::Mode::Body, 200, "text/html", "<html>not an icon</html>"});
    EXPECT_EQ(FaviconOf(m_server.Url("/page.html")), "");
    EXPECT_EQ(FaviconOf(m_server.Url("/page.html")), "");
    EXPECT_EQ(m_server.Requests("/favicon.ico"), 1);
    EXPECT_EQ(Files(), std::vector<std::string>{"install/Icon/127.0.0.1.ico"});
}

TEST_F(SiteIconsFetchTest, DownloadReportsSizeAndBlocksOnlyWhenTheSizeIsKnown) {
    m_server.Route("/sized", {HttpRoute::Mode::Body, 200, "application/octet-stream", std::string(5000, 'a')});
    m_server.Route("/unsized", {HttpRoute::Mode::BodyWithoutLength, 200, "application/octet-stream", "abc"});
    std::uint64_t total = 0;
    std::uint64_t written = 0;
    std::uint64_t lastBlock = 1;
    // Stage 1 adds to total and every other stage to written, and a stage-2 value is also kept as
    // the last block. The sized body gives 5000 for both totals and a last block of 0.
    const auto progress = [&](int stage, std::uint64_t value) {
        (stage == 1 ? total : written) += value;
        if (stage == 2)
            lastBlock = value;
    };
    const std::string file = m_root.Path() + "download.bin";
    ASSERT_TRUE(DownloadFile(m_server.Url("/sized"), file, progress));
    EXPECT_EQ(total, 5000u);
    EXPECT_EQ(written, 5000u);
    EXPECT_EQ(lastBlock, 0u); // the end of the body is reported as an empty block
    EXPECT_EQ(fs::file_size(file), 5000u);
    total = written = 0;
    // Without a length the callback adds nothing, yet all 3 bytes are written.
    ASSERT_TRUE(DownloadFile(m_server.Url("/unsized"), file, progress));
    EXPECT_EQ(total + written, 0u);
    EXPECT_EQ(fs::file_size(file), 3u);
    EXPECT_FALSE(DownloadFile(m_server.Url("/missing"), file, progress));
    EXPECT_EQ(fs::file_size(file), 3u); // a failed download leaves the earlier file alone
    // A target folder that does not exist throws instead of returning false.
    EXPECT_THROW((void)DownloadFile(m_server.Url("/sized"), m_root.Path() + "no/such/folder/x.bin"),
                 std::runtime_error);
}

} // namespace
} // namespace ovra
