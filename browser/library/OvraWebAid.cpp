// The library's exports: the four of a COM server and DllGetResource for its pages and images. No exception
// leaves them: a failure answers its HRESULT with the message as the thread's error-info text.

#include "browser/library/EmbeddedResources.h"
#include "browser/library/LibraryLoad.h"
#include "browser/server/DllRegister.h"
#include "platform/com/ComError.h"

#define OVRA_EXPORT extern "C" __attribute__((visibility("default")))

OVRA_EXPORT ovra::HRESULT DllGetClassObject(const ovra::CLSID& clsid, const ovra::IID& iid, void** object) {
    if (object)
        *object = nullptr;
    return ovra::GuardedCall([&] { return ovra::LoadedServer().GetClassObject(clsid, iid, object); });
}

OVRA_EXPORT ovra::HRESULT DllCanUnloadNow() {
    return ovra::GuardedCall([] { return ovra::LoadedServer().CanUnloadNow(); });
}

OVRA_EXPORT ovra::HRESULT DllRegisterServer() {
    return ovra::GuardedCall([] {
        ovra::ComServer& server = ovra::LoadedServer();
        ovra::CheckInstallationFolder(server.LibraryPath());
        return server.RegisterServer();
    });
}

OVRA_EXPORT ovra::HRESULT DllUnregisterServer() {
    return ovra::GuardedCall([] { return ovra::LoadedServer().UnregisterServer(); });
}

OVRA_EXPORT ovra::HRESULT DllGetResource(const char* type, const char* name, const char** data, std::size_t* size) {
    if (!type || !name || !data || !size)
        return ovra::E_POINTER;
    const ovra::EmbeddedResource* resource = ovra::FindEmbeddedResource(type, name);
    if (!resource)
        return ovra::E_INVALIDARG;
    *data = resource->data;
    *size = resource->size;
    return ovra::S_OK;
}
