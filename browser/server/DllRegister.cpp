#include "browser/server/DllRegister.h"

#include "browser/server/OvraClassIds.h"
#include "core/FileRoutines.h"
#include "platform/com/ComActivation.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/fs/PrivateFolder.h"
#include "platform/host/BandInterfaces.h"
#include "platform/host/IWebBrowser2.h"
#include "platform/registry/Registry.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>

namespace ovra {
namespace {

std::atomic<bool> g_registryUpdated{false};
std::mutex g_browserMutex;
ComPtr<IUnknown> g_registerBrowser; // guarded by g_browserMutex

constexpr const char* kExplorerBarCache =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Discardable\\PostSetup\\Component Categories\\";
constexpr const char* kToolbarKey = "Software\\Microsoft\\Internet Explorer\\Toolbar";
constexpr const char* kExtensionsKey = "Software\\Microsoft\\Internet Explorer\\Extensions\\";
constexpr const char* kMenuEntryKey = "Software\\Microsoft\\Internet Explorer\\MenuExt\\OvraScribe: Clear Link";
constexpr const char* kSettingsKey = "Software\\OvraScribe";
// The context-menu entry shows on the page itself and on its form controls.
constexpr int32_t kMenuContexts = 5;

// A key that cannot be opened or created (a read-only part of the tree) is passed over with its values.
std::optional<RegKey> CreateKey(RootKey root, const std::string& path) {
    return RegKey::Create(root, path);
}

void CreateEmptyKey(RootKey root, const std::string& path) {
    (void)CreateKey(root, path);
}

std::string ClassKey(const CLSID& clsid) {
    return "CLSID\\" + GuidToString(clsid);
}

// The class key with its description and its server: `(default)` and "InProcServer32".
void WriteBandClass(const CLSID& clsid, const std::string& description, const std::string& libPath) {
    if (auto key = CreateKey(RootKey::ClassesRoot, ClassKey(clsid)))
        key->WriteString("", description);
    if (auto server = CreateKey(RootKey::ClassesRoot, ClassKey(clsid) + "\\InProcServer32")) {
        server->WriteString("", libPath);
        server->WriteString("ThreadingModel", "Apartment");
    }
}

void WriteCategory(const CLSID& clsid, const GUID& category) {
    CreateEmptyKey(RootKey::ClassesRoot, ClassKey(clsid) + "\\Implemented Categories\\" + GuidToString(category));
}

std::string FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string() + "/";
}

// Starts the browser as an automation server, shows the tool band in it once and quits it; the browser's
// object stays kept until the library unloads.
void ShowToolBandOnce() {
    std::lock_guard lock(g_browserMutex);
    if (g_registerBrowser)
        return;
    ComPtr<IUnknown> browser;
    CheckHr(CreateComObject(kAutomationBrowserProgId, browser),
            std::string("starting the browser ") + kAutomationBrowserProgId);
    g_registerBrowser = browser;
    const auto web = browser.As<IWebBrowser2>();
    if (!web)
        return;
    // Whether the band could be shown is not examined: registration goes on either way.
    (void)web->ShowBrowserBar(Variant(GuidToString(CLASS_ToolBand)), Variant(true), Variant(0));
    CheckHr(web->Quit(), "quitting the registration browser");
}

} // namespace

namespace detail {
bool TakeRegistryUpdate() {
    return !g_registryUpdated.exchange(true);
}
} // namespace detail

void CheckInstallationFolder(const std::string& libPath) {
    CheckPrivateFolder(FolderOf(libPath), "the installation folder");
}

void RegisterBands(const std::string& libPath, int windowsVersionKind) {
    const std::string libFolder = FolderOf(libPath);

    // 1, 2: the current user's cached lists of explorer bars, so that the browser lists the bars anew.
    RegDeleteKeyTree(RootKey::CurrentUser, std::string(kExplorerBarCache) + GuidToString(CATID_InfoBand) + "\\Enum");
    RegDeleteKeyTree(RootKey::CurrentUser, std::string(kExplorerBarCache) + GuidToString(CATID_CommBand) + "\\Enum");

    // 3: the product's paths, written anew every time (registering again resets the language and the
    // current profile; "Profiles" means none).
    if (auto common = CreateKey(RootKey::LocalMachine, std::string(kSettingsKey) + "\\Common\\")) {
        common->WriteString("DllPath", libFolder);
        common->WriteString("Lang", "English");
        common->WriteString("CurrentProfile", "Profiles");
        common->WriteString("ProfilesExe", libFolder + "Profiles");
        common->WriteString("ProfilesPath", libFolder + "Data/");
        common->WriteString("Options", libFolder + "Options");
        common->WriteString("OvraScribe", libFolder + "OvraScribe");
    }

    // 4 to 7: the tool band, a desk band in the browser's toolbar list.
    WriteBandClass(CLASS_ToolBand, "OvraScribe", libPath);
    WriteCategory(CLASS_ToolBand, CATID_DeskBand);
    if (auto toolbar = CreateKey(RootKey::LocalMachine, kToolbarKey))
        toolbar->WriteString(GuidToString(CLASS_ToolBand), "OvraScribe");

    // 8 to 13: the two vertical explorer bars.
    WriteBandClass(CLSID_LinkingBar, "OvraScribe Linking", libPath);
    WriteCategory(CLSID_LinkingBar, CATID_InfoBand);
    WriteBandClass(CLSID_QuickFormsBar, "OvraScribe QuickForms", libPath);
    WriteCategory(CLSID_QuickFormsBar, CATID_InfoBand);

    // 14: the command-bar button and its tools-menu item.
    if (auto button = CreateKey(RootKey::LocalMachine, kExtensionsKey + GuidToString(GUID_ButtonExtension))) {
        const bool newIcons = windowsVersionKind >= 5;
        button->WriteString("Default Visible", "Yes");
        button->WriteString("ButtonText", "OvraScribe");
        button->WriteString("Icon", libPath + (newIcons ? ",102" : ",100"));
        button->WriteString("HotIcon", libPath + (newIcons ? ",103" : ",101"));
        button->WriteString("CLSID", GuidToString(CLSID_ComButtonExtension));
        button->WriteString("ClsidExtension", GuidToString(CLSID_ToolButton));
        button->WriteString("MenuText", "OvraScribe");
        button->WriteString("MenuStatusBar", "OvraScribe");
    }

    // 15, 16: the button's object.
    WriteBandClass(CLSID_ToolButton, "OvraHelper", libPath);

    // 17: the page's context-menu entry, running the library's page UNLINK.
    if (auto entry = CreateKey(RootKey::CurrentUser, kMenuEntryKey)) {
        std::string folder = GetShortPath(libFolder);
        if (folder.empty())
            folder = libFolder;
        entry->WriteString("", "res://" + folder + std::filesystem::path(libPath).filename().string() + "/HTML/UNLINK");
        entry->WriteInteger("Contexts", kMenuContexts);
    }

    ShowToolBandOnce();
}

void UnregisterBands() {
    RegDeleteKeyTree(RootKey::LocalMachine, kSettingsKey);
    RegDeleteKeyTree(RootKey::LocalMachine, kExtensionsKey + GuidToString(GUID_ButtonExtension));
    if (auto toolbar = RegKey::Open(RootKey::LocalMachine, kToolbarKey))
        (void)toolbar->DeleteValue(GuidToString(CLASS_ToolBand));
    RegDeleteKeyTree(RootKey::ClassesRoot, "Component Categories\\" + GuidToString(CATID_DeskBand) + "\\Enum");
    for (const CLSID& clsid : {CLASS_ToolBand, CLSID_LinkingBar, CLSID_QuickFormsBar, CLSID_ToolButton})
        RegDeleteKeyTree(RootKey::ClassesRoot, ClassKey(clsid));
    RegDeleteKeyTree(RootKey::CurrentUser, kMenuEntryKey);
}

void ReleaseRegisterBrowser() {
    ComPtr<IUnknown> released;
    std::lock_guard lock(g_browserMutex);
    released = std::move(g_registerBrowser);
}

void DllRegisterTestApi::ResetRegistryUpdated() {
    g_registryUpdated = false;
}

bool DllRegisterTestApi::RegistryUpdated() {
    return g_registryUpdated;
}

ComPtr<IUnknown> DllRegisterTestApi::RegisterBrowser() {
    std::lock_guard lock(g_browserMutex);
    return g_registerBrowser;
}

} // namespace ovra
