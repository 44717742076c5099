// Filling a browser window with frames: every frame is filled, only the window's own document counts; the
// scripted browser's page fill loads the profile it is given.

#include "engine/FillBrowser.h"
#include "core/PageKeys.h"
#include "core/ValueEncryption.h"
#include "platform/com/Variant.h"
#include "platform/dom/Document.h"
#include "platform/dom/PageDriver.h"
#include "platform/dom/Window.h"
#include "platform/host/BrowserHost.h"
#include "tests/engine/FillFixture.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

// Builds a top page with fields a and c and an iframe holding a page with field b, both forms
// posting to /go, and stores a saved value for a and for b.
class FillBrowserTest : public ::testing::Test {
protected:
    FillBrowserTest() {
        m_frame =
            "file://" + machine.Root().WriteFile("pages/frame.html", "<form action=/go>Name <input name=b></form>");
        m_top = "file://" + machine.Root().WriteFile("pages/top.html", "<form action=/go>Name <input name=a></form>"
                                                                       "City <input name=c><iframe src=\"" +
                                                                           m_frame + "\"></iframe>");
        // Saved values sit in the forms file under the trimmed page URL joined to the form action
        // by "|", keyed by field name plus ".value", and are stored through EncryptValue.
        Store(TrimURL(m_top) + "|/go", "a.value", "top");
        Store(TrimURL(m_frame) + "|/go", "b.value", "framed");
    }

    void Store(const std::string& section, const std::string& key, const std::string& value) {
        IniFile(machine.FormsFile()).WriteString(section, key, EncryptValue(value, ""));
    }
    BrowserWindow& Open(BrowserHost& host) {
        BrowserWindow& window = host.OpenWindow();
        (void)window.Browser()->Navigate(m_top, Variant(0), Variant(0), Variant(0), Variant(0));
        // Running until idle lets the top page and its iframe finish loading before any fill.
        host.RunUntilIdle();
        return window;
    }
    static std::string ValueOf(BrowserWindow& window, const char* name, bool inFrame) {
        Document& doc = window.Page()->GetDocument();
        // Looks only in the first frame when inFrame is set; "(missing)" means no element of that
        // document has the name.
        Document& shown = inFrame ? doc.Frames().at(0)->GetDocument() : doc;
        for (Element* e : shown.All())
            if (const std::string* n = e->FindAttribute("name"); n && *n == name)
                return e->Value();
        return "(missing)";
    }

    // Field c has no saved value, so it can only get the profile's City.
    test::ProfileMachine machine{{{"City", "Bath"}}};
    std::string m_top;
    std::string m_frame;
};

TEST_F(FillBrowserTest, FramesAreFilledButNotCounted) {
    BrowserHost host;
    BrowserWindow& window = Open(host);
    // Both documents are filled, yet the count is 1, since only the window's own document counts;
    // a null browser gives 0.
    EXPECT_EQ(FillBrowser(window.Browser().Get(), FillMode::Fill, ""), 1);
    EXPECT_EQ(ValueOf(window, "a", false), "top");
    EXPECT_EQ(ValueOf(window, "c", false), "Bath");
    EXPECT_EQ(ValueOf(window, "b", true), "framed");
    EXPECT_EQ(FillBrowser(nullptr, FillMode::Fill, ""), 0);
}

TEST_F(FillBrowserTest, TheScriptedFillLoadsTheProfileNamed) {
    BrowserHost host;
    BrowserWindow& window = Open(host);
    // With no current profile the fill must load the named one: an unknown name gives -1, while
    // the machine's profile fills c with Bath.
    CurrentWindowContext().SetProfile(nullptr);
    EXPECT_EQ(FillBrowserWithProfile(window.Browser().Get(), "Missing"), -1);
    EXPECT_EQ(FillBrowserWithProfile(window.Browser().Get(), std::string(test::ProfileMachine::kProfile)), 1);
    EXPECT_EQ(ValueOf(window, "c", false), "Bath");
}

} // namespace
} // namespace ovra
