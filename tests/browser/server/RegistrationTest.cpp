// Registering and unregistering the add-on's server: the registry table on a fresh root, the once-per-process
// rule, keys that cannot be written, and the hidden browser started once.
#include "browser/server/ClassCreators.h"
#include "browser/server/DllRegister.h"
#include "browser/server/OvraClassIds.h"
#include "browser/server/OvraServer.h"
#include "platform/com/ComError.h"
#include "platform/host/BrowserHost.h"
#include "platform/registry/Registry.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace ovra {
namespace {

// Shorthands for the three registry roots the table below uses.
constexpr RootKey HKLM = RootKey::LocalMachine;
constexpr RootKey HKCU = RootKey::CurrentUser;
constexpr RootKey HKCR = RootKey::ClassesRoot;

// The user's cached lists of component categories, under which the browser keeps an Enum key per
// bar category.
const std::string kCategories = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Discardable\\PostSetup\\"
                                "Component Categories\\";
const std::string kButtonKey =
    "Software\\Microsoft\\Internet Explorer\\Extensions\\" + GuidToString(GUID_ButtonExtension);
// The context-menu entry whose default value points at a page inside the library.
const std::string kMenuKey = "Software\\Microsoft\\Internet Explorer\\MenuExt\\OvraScribe: Clear Link";

std::string ClassKey(const CLSID& clsid) {
    return "CLSID\\" + GuidToString(clsid);
}

// Empty both when the key is missing and when the value is, so a table row fails the same way in
// either case.
std::optional<std::string> ReadText(RootKey root, const std::string& path, const std::string& name) {
    const auto key = RegKey::Open(root, path);
    return key ? key->ReadStringIfExists(name) : std::nullopt;
}

class RegistrationTest : public ::testing::Test {
protected:
    // Each test starts as if in a new process: the registry-updated flag is reset, any hidden
    // browser from an earlier test is released, and a host offering the automation browser is set
    // up. The library file only has to exist; its text is never loaded.
    RegistrationTest() {
        std::filesystem::create_directories(m_root.Path() + "Install dir");
        m_libPath = m_root.WriteFile("Install dir/libOvraWebAid.so", "not loaded by these tests");
        m_libFolder = m_root.Path() + "Install dir/";
        DllRegisterTestApi::ResetRegistryUpdated();
        ReleaseRegisterBrowser();
        m_host.emplace().RegisterAutomationBrowser();
    }
    ~RegistrationTest() override { ReleaseRegisterBrowser(); }

    // A server of this process; versionKind as the system would report it.
    std::unique_ptr<ComServer> MakeServer(int versionKind = 7) {
        auto server = std::make_unique<ComServer>(kOvraServerName, m_libPath);
        AddOvraFactories(*server, [versionKind] { return versionKind; });
        return server;
    }

    test::TempRoot m_root;
    std::string m_libPath;
    std::string m_libFolder;
    // Held in an optional so a test can take the browser away by resetting it.
    std::optional<BrowserHost> m_host; // offers the automation browser
};

TEST_F(RegistrationTest, RegisteringOnAFreshRootWritesTheWholeTableAndShowsTheToolBandInAHiddenBrowserOnce) {
    // The browser's cached lists of explorer bars go, so that it lists the bars anew.
    RegKey::Create(HKCU, kCategories + GuidToString(CATID_InfoBand) + "\\Enum")->WriteString("x", "1");
    RegKey::Create(HKCU, kCategories + GuidToString(CATID_CommBand) + "\\Enum")->WriteString("x", "1");

    const auto server = MakeServer();
    // On failure, the error text that registration set is printed with the assertion.
    ASSERT_EQ(server->RegisterServer(), S_OK) << TakeErrorInfoText();

    struct Row {
        RootKey root;
        std::string key, name, data;
    };
    const std::string common = "Software\\OvraScribe\\Common";
    const std::vector<Row> table = {
        {HKLM, common, "DllPath", m_libFolder},
        {HKLM, common, "Lang", "English"},
        {HKLM, common, "CurrentProfile", "Profiles"},
        {HKLM, common, "ProfilesExe", m_libFolder + "Profiles"},
        {HKLM, common, "ProfilesPath", m_libFolder + "Data/"},
        {HKLM, common, "Options", m_libFolder + "Options"},
        {HKLM, common, "OvraScribe", m_libFolder + "OvraScribe"},
        {HKCR, ClassKey(CLASS_ToolBand), "", "OvraScribe"},
        {HKCR, ClassKey(CLASS_ToolBand) + "\\InProcServer32", "", m_libPath},
        {HKCR, ClassKey(CLASS_ToolBand) + "\\InProcServer32", "ThreadingModel", "Apartment"},
        {HKCR, ClassKey(CLASS_ToolBand) + "\\ProgID", "", "OvraWebAid.ToolBand"},
        {HKCR, ClassKey(CLASS_ToolBand) + "\\TypeLib", "", GuidToString(LIBID_OvraWebAid)},
        {HKLM, "Software\\Microsoft\\Internet Explorer\\Toolbar", GuidToString(CLASS_ToolBand), "OvraScribe"},
        {HKCR, ClassKey(CLSID_LinkingBar), "", "OvraScribe Linking"},
        {HKCR, ClassKey(CLSID_LinkingBar) + "\\InProcServer32", "", m_libPath},
        {HKCR, ClassKey(CLSID_QuickFormsBar), "", "OvraScribe QuickForms"},
        {HKCR, ClassKey(CLSID_QuickFormsBar) + "\\InProcServer32", "ThreadingModel", "Apartment"},
        {HKLM, kButtonKey, "Default Visible", "Yes"},
        {HKLM, kButtonKey, "ButtonText", "OvraScribe"},
        {HKLM, kButtonKey, "Icon", m_libPath + ",102"},
        {HKLM, kButtonKey, "HotIcon", m_libPath + ",103"},
        {HKLM, kButtonKey, "CLSID", "{1FBA04EE-3024-11D2-8F1F-0000F87ABD16}"},
        {HKLM, kButtonKey, "ClsidExtension", GuidToString(CLSID_ToolButton)},
        {HKLM, kButtonKey, "MenuText", "OvraScribe"},
        {HKLM, kButtonKey, "MenuStatusBar", "OvraScribe"},
        {HKCR, ClassKey(CLSID_ToolButton), "", "OvraHelper"},
        {HKCR, ClassKey(CLSID_ToolButton) + "\\InProcServer32", "", m_libPath},
        {HKCU, kMenuKey, "", "res://" + m_libFolder + "libOvraWebAid.so/HTML/UNLINK"},
        {HKCR, "OvraWebAid.OvraCom\\Clsid", "", GuidToString(CLASS_OvraCom)},
        {HKCR, "TypeLib\\" + GuidToString(LIBID_OvraWebAid) + "\\1.0", "", "OvraWebAid Library"},
        {HKCR, "Interface\\" + GuidToString(IID_IToolBand), "", "IToolBand"},
        {HKCR, "Interface\\" + GuidToString(IID_IOvraCom) + "\\TypeLib", "", GuidToString(LIBID_OvraWebAid)},
    };
    // A missing key or value reads as empty and fails with its root, key and name.
    for (const auto& row : table)
        EXPECT_EQ(ReadText(row.root, row.key, row.name), row.data)
            << RootKeyName(row.root) << "\\" << row.key << " " << row.name;
    // Contexts is an integer value, so it is read apart from the text rows.
    EXPECT_EQ(RegKey::Open(HKCU, kMenuKey)->ReadIntegerIfExists("Contexts"), 5);
    EXPECT_TRUE(
        RegKeyExists(HKCR, ClassKey(CLASS_ToolBand) + "\\Implemented Categories\\" + GuidToString(CATID_DeskBand)));
    for (const CLSID& bar : {CLSID_LinkingBar, CLSID_QuickFormsBar})
        EXPECT_TRUE(RegKeyExists(HKCR, ClassKey(bar) + "\\Implemented Categories\\" + GuidToString(CATID_InfoBand)));
    EXPECT_FALSE(RegKeyExists(HKCR, ClassKey(CLSID_LinkingBar) + "\\ProgID")); // band factories have no ProgID
    // Both cached lists written at the start are deleted.
    for (const GUID& cache : {CATID_InfoBand, CATID_CommBand})
        EXPECT_FALSE(RegKeyExists(HKCU, kCategories + GuidToString(cache) + "\\Enum"));

    // The hidden browser was started, asked to show the tool band and told to quit; it is kept.
    const auto browser = DllRegisterTestApi::RegisterBrowser();
    ASSERT_TRUE(browser);
    // The host has no windows left, so the hidden browser's window did not stay open.
    EXPECT_TRUE(m_host->Windows().empty());

    // Registering again in the same process does only the classes' part: no second browser.
    RegKey::Create(HKLM, common)->WriteString("Lang", "German");
    ASSERT_EQ(server->RegisterServer(), S_OK);
    EXPECT_EQ(ReadText(HKLM, common, "Lang"), "German");
    EXPECT_EQ(DllRegisterTestApi::RegisterBrowser(), browser);
}

TEST_F(RegistrationTest, FactoriesRunNewestFirstAndMakeObjectsOnlyThroughTheCreatorAPieceSet) {
    const auto server = MakeServer();
    std::vector<CLSID> order;
    // The factories come out in a fixed order, tool button first and the OvraCom class last.
    for (const auto& factory : server->Factories())
        order.push_back(factory->ClassId());
    EXPECT_EQ(order, (std::vector<CLSID>{CLSID_ToolButton, CLASS_ToolBand, CLSID_QuickFormsBar, CLSID_LinkingBar,
                                         CLASS_OvraCom}));

    // A class id with no creator set cannot be built and throws ComError.
    constexpr CLSID kUnbuilt = MakeGuid("{00000000-0000-4000-8000-0000000000AB}");
    EXPECT_THROW((void)CreateClassObject(kUnbuilt), ComError);

    struct Marker final : ComObject<IUnknown> {};
    // The tool button's creator is replaced with one for Marker before its factory is fetched and
    // asked for an object.
    SetClassCreator(CLSID_ToolButton, CreatorOf<Marker>());
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(server->GetClassObject(CLSID_ToolButton, IClassFactory::kIid, factory.PutVoid()), S_OK);
    ComPtr<IUnknown> object;
    EXPECT_EQ(factory->CreateInstance(nullptr, IUnknown::kIid, object.PutVoid()), S_OK);
    EXPECT_TRUE(object);
}

TEST_F(RegistrationTest, TheButtonsIconsFollowTheSystemsVersionKind) {
    struct Case {
        int versionKind;
        std::string icon, hotIcon;
    };
    // Kind 4 gives icons 100 and 101, and kind 5 gives 102 and 103. The flag is reset and the
    // browser released before each case, so each registration runs as the process's first.
    for (const auto& c : {Case{4, ",100", ",101"}, Case{5, ",102", ",103"}}) {
        DllRegisterTestApi::ResetRegistryUpdated();
        ReleaseRegisterBrowser();
        ASSERT_EQ(MakeServer(c.versionKind)->RegisterServer(), S_OK);
        EXPECT_EQ(ReadText(HKLM, kButtonKey, "Icon"), m_libPath + c.icon) << c.versionKind;
        EXPECT_EQ(ReadText(HKLM, kButtonKey, "HotIcon"), m_libPath + c.hotIcon) << c.versionKind;
    }
}

TEST_F(RegistrationTest, AKeyThatCannotBeCreatedIsPassedOverButAValueThatCannotBeWrittenFails) {
    // The browser's extensions key is read-only: the button's key cannot be made under it.
    (void)RegKey::Create(HKLM, "Software\\Microsoft\\Internet Explorer\\Extensions");
    // With the extensions key read-only, the button's key cannot be made, yet registration returns
    // S_OK and the tool button's class, written later, is present.
    RegSetReadOnly(HKLM, "Software\\Microsoft\\Internet Explorer\\Extensions", true);
    ASSERT_EQ(MakeServer()->RegisterServer(), S_OK) << TakeErrorInfoText();
    EXPECT_FALSE(RegKeyExists(HKLM, kButtonKey));
    EXPECT_EQ(ReadText(HKCR, ClassKey(CLSID_ToolButton), ""), "OvraHelper"); // the steps after it ran

    // The settings key exists but cannot be written: the value write raises and registration fails.
    DllRegisterTestApi::ResetRegistryUpdated();
    // The flag is reset first so the settings part runs again. Writing a value into the read-only
    // Common key then fails the whole call, and the error text names the key.
    RegSetReadOnly(HKLM, "Software\\OvraScribe\\Common", true);
    EXPECT_EQ(MakeServer()->RegisterServer(), E_FAIL);
    EXPECT_NE(TakeErrorInfoText().find("Common"), std::string::npos);
}

TEST_F(RegistrationTest, ABrowserThatCannotBeStartedFailsRegistrationAndKeepsWhatWasWritten) {
    // With no host there is no automation browser to start. Registration returns E_FAIL, names the
    // browser's ProgID in its error, and keeps the menu key it had already written.
    m_host.reset();
    EXPECT_EQ(MakeServer()->RegisterServer(), E_FAIL);
    EXPECT_NE(TakeErrorInfoText().find("InternetExplorer.Application"), std::string::npos);
    EXPECT_EQ(ReadText(HKCU, kMenuKey, ""), "res://" + m_libFolder + "libOvraWebAid.so/HTML/UNLINK");
    EXPECT_FALSE(DllRegisterTestApi::RegisterBrowser());
}

TEST_F(RegistrationTest, UnregisteringRemovesEverythingOnlyWhenItIsTheProcesssFirstRegistrationCall) {
    // The first call marks this process as having registered, so the unregister right after
    // removes only the class entries and leaves the Common settings and the button's key.
    ASSERT_EQ(MakeServer()->RegisterServer(), S_OK);
    // In the same process only the classes go; the product's own entries stay.
    ASSERT_EQ(MakeServer()->UnregisterServer(), S_OK);
    EXPECT_FALSE(RegKeyExists(HKCR, ClassKey(CLASS_ToolBand)));
    EXPECT_FALSE(RegKeyExists(HKCR, "TypeLib\\" + GuidToString(LIBID_OvraWebAid)));
    EXPECT_TRUE(RegKeyExists(HKLM, "Software\\OvraScribe\\Common"));
    EXPECT_TRUE(RegKeyExists(HKLM, kButtonKey));

    // A fresh process: everything goes but the profile files and the user's cached bar lists.
    ASSERT_EQ(MakeServer()->RegisterServer(), S_OK);
    // Registering again restores the classes; resetting the flag then makes the next unregister
    // count as the process's first call, which removes everything.
    DllRegisterTestApi::ResetRegistryUpdated();
    // A profile file, a profile entry, another extension's toolbar value and both cache keys are
    // added, to see which of them the full unregister keeps.
    const std::string profile = m_root.WriteFile("Install dir/Data/Home.ini", "[OvraScribe]\r\n");
    RegKey::Create(HKLM, "Software\\OvraScribe\\Profiles")->WriteString("Home", "");
    RegKey::Create(HKLM, "Software\\Microsoft\\Internet Explorer\\Toolbar")->WriteString("{OTHER}", "kept");
    RegKey::Create(HKCR, "Component Categories\\" + GuidToString(CATID_DeskBand) + "\\Enum")->WriteString("x", "1");
    RegKey::Create(HKCU, kCategories + GuidToString(CATID_InfoBand) + "\\Enum")->WriteString("x", "1");
    ASSERT_EQ(MakeServer()->UnregisterServer(), S_OK) << TakeErrorInfoText();

    for (const auto& [root, key] : std::vector<std::pair<RootKey, std::string>>{
             {HKLM, "Software\\OvraScribe"},
             {HKLM, kButtonKey},
             {HKCR, "Component Categories\\" + GuidToString(CATID_DeskBand) + "\\Enum"},
             {HKCR, ClassKey(CLASS_ToolBand)},
             {HKCR, ClassKey(CLSID_LinkingBar)},
             {HKCR, ClassKey(CLSID_QuickFormsBar)},
             {HKCR, ClassKey(CLSID_ToolButton)},
             {HKCR, ClassKey(CLASS_OvraCom)},
             {HKCR, "OvraWebAid.OvraCom"},
             {HKCR, "Interface\\" + GuidToString(IID_IOvraCom)},
             {HKCU, kMenuKey}})
        EXPECT_FALSE(RegKeyExists(root, key)) << RootKeyName(root) << "\\" << key;
    const auto toolbar = RegKey::Open(HKLM, "Software\\Microsoft\\Internet Explorer\\Toolbar");
    ASSERT_TRUE(toolbar);
    // Only the other extension's value is left under the toolbar key. The user's InfoBand cache
    // and the profile file survive, while the Profiles key went with Software\OvraScribe.
    EXPECT_EQ(toolbar->GetValueNames(), std::vector<std::string>{"{OTHER}"});
    EXPECT_TRUE(RegKeyExists(HKCU, kCategories + GuidToString(CATID_InfoBand) + "\\Enum"));
    EXPECT_TRUE(std::filesystem::exists(profile));

    // Unregistering what is not there is no error.
    DllRegisterTestApi::ResetRegistryUpdated();
    // With the flag reset again and nothing registered, unregistering still returns S_OK.
    EXPECT_EQ(MakeServer()->UnregisterServer(), S_OK) << TakeErrorInfoText();
}

} // namespace
} // namespace ovra
