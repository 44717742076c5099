// libOvraWebAid.so as the browser meets it: installed into a machine root, registered by ovra-regsvr in a
// process of its own, then loaded through the registry into this process, which exports its core and
// platform code the way ovra-browser does.
#include "core/ProfileFormat.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"
#include "core/browseraccess/HostWindowContext.h"
#include "platform/com/ComActivation.h"
#include "platform/com/ComError.h"
#include "platform/host/BrowserHost.h"
#include "platform/host/ContextMenuScript.h"
#include "platform/host/PageFillHook.h"
#include "platform/host/ResourceProtocol.h"
#include "platform/registry/Registry.h"
#include "platform/window/Window.h"
#include "tests/apps/RunProgram.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ovra {
namespace {

constexpr CLSID kToolBand = MakeGuid("{6A9C3AB6-8F7B-40CE-A647-EBA168B8660F}");

class LibraryTest : public ::testing::Test {
protected:
    LibraryTest() {
        std::filesystem::create_directories(m_root.Path() + "OvraScribe");
        m_library = m_root.Path() + "OvraScribe/libOvraWebAid.so";
        std::filesystem::copy_file(OVRA_WEBAID_LIBRARY, m_library);
        const auto run = test::RunProgram("apps/ovra-regsvr/ovra-regsvr", {m_library}, m_root.Path() + "err.txt");
        EXPECT_EQ(run.exitCode, 0) << run.err;
    }

    std::string Resource(const std::string& type, const std::string& name) {
        return LoadResource({m_library, type, name});
    }

    test::TempRoot m_root;
    std::string m_library;
};

TEST_F(LibraryTest, ItsResourcesAreThePagesImagesAndManifestRegistrationNames) {
    // The context-menu entry's page, as registration wrote its address.
    const auto entry =
        RegKey::Open(RootKey::CurrentUser, "Software\\Microsoft\\Internet Explorer\\MenuExt\\OvraScribe: Clear Link");
    ASSERT_TRUE(entry);
    const auto address = ParseResourceAddress(entry->ReadString(""));
    ASSERT_TRUE(address);
    const MenuScript script = ParseMenuScript(LoadResource(*address));
    EXPECT_EQ(script.progId, "OvraWebAid.OvraCom");
    EXPECT_EQ(script.method, "Unlink");

    for (const char* icon : {"100", "101", "102", "103"}) {
        const std::string bytes = Resource("ICON", icon);
        ASSERT_GE(bytes.size(), 6u) << icon;
        EXPECT_EQ(bytes.substr(0, 4), std::string("\0\0\1\0", 4)) << icon; // an icon file
        EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 4) << icon;        // 16, 20, 24 and 32 pixels
    }
    for (const char* strip : {"OVRA18", "OVRA13"})
        EXPECT_EQ(Resource("BITMAP", strip).substr(0, 2), "BM") << strip;
    EXPECT_NE(Resource("MANIFEST", "2").find("Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
              std::string::npos);
    EXPECT_THROW((void)Resource("HTML", "MISSING"), std::runtime_error);
}

TEST_F(LibraryTest, LoadedIntoAHostItSharesTheHostsWindowContextAndMarksTheProcessAsTheProducts) {
    m_root.WriteFile("OvraScribe/Data/Home" + std::string(kProfileFileExt),
                     "[" + std::string(kProfileHeaderSection) + "]\r\n[Personal]\r\nFirstName=Anna\r\n");
    m_root.WriteFile("page.html", "<form action=\"/go\"><label>First name <input name=\"given\"></label></form>");
    ASSERT_FALSE(PageFillHook()); // this program has no page fill of its own

    HostOptions options;
    options.context = HostWindowContextHooks();
    options.openToolBands = false;
    BrowserHost host(options);
    BrowserWindow& window = host.OpenWindow();

    // The browser loads the library through the registry, as it does for the tool band.
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(kToolBand, IClassFactory::kIid, factory.PutVoid()), S_OK) << TakeErrorInfoText();
    EXPECT_TRUE(IsProductProcess());
    const PageFillFunc fill = PageFillHook();
    ASSERT_TRUE(fill);

    window.RunNavigation("file://" + m_root.Path() + "page.html");
    {
        ScopedWindowContext scope(options.context, window.Context());
        EXPECT_GE(fill(window.Browser().Get(), "Home"), 0);
    }
    // The library's code put the profile into this window's context, the one the host made current.
    const TProfile* profile = static_cast<WindowContext*>(window.Context())->Profile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->FName(), "Home");
    EXPECT_TRUE(profile->FLoaded());
    EXPECT_FALSE(CurrentWindowContext().Profile()); // the thread's own context stays untouched
}

} // namespace
} // namespace ovra
