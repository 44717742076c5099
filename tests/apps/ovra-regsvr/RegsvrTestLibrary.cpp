// A library for the ovra-regsvr test: registering writes a key, starts the automation browser, has it show
// nothing and quit, and notes that it could; unregistering removes the key.
#include "platform/com/ComActivation.h"
#include "platform/com/Variant.h"
#include "platform/host/IWebBrowser2.h"
#include "platform/registry/Registry.h"

namespace {
constexpr const char* kKey = "Software\\RegsvrTest";
}

extern "C" ovra::HRESULT DllRegisterServer() {
    auto key = ovra::RegKey::Create(ovra::RootKey::LocalMachine, kKey);
    if (!key)
        return ovra::E_FAIL;
    key->WriteString("Registered", "yes");
    ovra::ComPtr<ovra::IWebBrowser2> browser;
    if (ovra::Succeeded(ovra::CreateComObject(ovra::kAutomationBrowserProgId, browser))) {
        ovra::READYSTATE state = ovra::READYSTATE_UNINITIALIZED;
        (void)browser->get_ReadyState(&state);
        key->WriteInteger("BrowserReadyState", state);
        key->WriteString("BrowserQuit", ovra::Succeeded(browser->Quit()) ? "yes" : "no");
    }
    return ovra::S_OK;
}

extern "C" ovra::HRESULT DllUnregisterServer() {
    (void)ovra::RegDeleteKeyTree(ovra::RootKey::LocalMachine, kKey);
    return ovra::E_FAIL; // so that the test sees a failure reported
}
