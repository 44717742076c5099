/*
 * Serves a library's COM classes and writes or deletes their registry entries. GetClassObject
 * picks a factory by class id and CanUnloadNow reads the module counts. RegisterServer and
 * UnregisterServer both go through UpdateAll, which handles the type library first and then each
 * factory's UpdateRegistry in list order. The factories keep a reference to their ComServer, which
 * is why it can be neither copied nor moved.
 */
#include "platform/com/ComServer.h"

#include "platform/com/ComError.h"
#include "platform/registry/Registry.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

namespace ovra {
namespace {

// Throws instead of returning empty, so UpdateRegistry stops at the first key it cannot create.
RegKey CreateClassesKey(const std::string& path) {
    auto key = RegKey::Create(RootKey::ClassesRoot, path);
    if (!key)
        throw RegistryError("cannot create the key HKEY_CLASSES_ROOT\\" + path);
    return std::move(*key);
}

void WriteClassesDefault(const std::string& path, const std::string& value) {
    CreateClassesKey(path).WriteString("", value);
}

} // namespace

ComObjectFactory::ComObjectFactory(const ComServer& server, ComClassInfo info, Creator creator)
    : ClassFactory(std::move(creator)), m_server(server), m_info(std::move(info)) {}

std::string ComObjectFactory::ProgID() const {
    // For server "OvraWebAid" and class "OvraCom" this gives "OvraWebAid.OvraCom"; an empty class
    // name gives no ProgID at all.
    return m_info.className.empty() ? std::string() : m_server.ServerName() + "." + m_info.className;
}

void ComObjectFactory::UpdateRegistry(bool doRegister) {
    const std::string classKey = "CLSID\\" + GuidToString(m_info.clsid);
    const std::string progId = ProgID();
    if (!doRegister) {
        if (!progId.empty())
            RegDeleteKeyTree(RootKey::ClassesRoot, progId);
        // The ProgID key is deleted first, then the class key with everything below it.
        RegDeleteKeyTree(RootKey::ClassesRoot, classKey);
        return;
    }
    WriteClassesDefault(classKey, m_info.description);
    auto server = CreateClassesKey(classKey + "\\InprocServer32");
    server.WriteString("", m_server.LibraryPath());
    server.WriteString("ThreadingModel", "Apartment");
    if (!progId.empty()) {
        WriteClassesDefault(progId, m_info.description);
        WriteClassesDefault(progId + "\\Clsid", GuidToString(m_info.clsid));
        WriteClassesDefault(classKey + "\\ProgID", progId);
    }
    if (m_info.typeLib) {
        WriteClassesDefault(classKey + "\\Version", "1.0");
        WriteClassesDefault(classKey + "\\TypeLib", GuidToString(*m_info.typeLib));
    }
}

ComServer::ComServer(std::string serverName, std::string libraryPath)
    : m_serverName(std::move(serverName)), m_libraryPath(std::move(libraryPath)) {}

void ComServer::Add(ComPtr<ComObjectFactory> factory) {
    // GetClassObject returns the first factory whose class id matches, so a later Add for the same
    // class id shadows the earlier one.
    m_factories.insert(m_factories.begin(), std::move(factory));
}

HRESULT ComServer::GetClassObject(const CLSID& clsid, const IID& iid, void** object) const {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    for (const auto& factory : m_factories)
        if (factory->ClassId() == clsid)
            return factory->QueryInterface(iid, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ComServer::CanUnloadNow() const {
    return ModuleObjectCount() == 0 && ModuleLockCount() == 0 ? S_OK : S_FALSE;
}

HRESULT ComServer::UpdateAll(bool doRegister) const {
    // GuardedCall records the thrown message as the thread's error-info text before the code is
    // reduced below.
    const HRESULT hr = GuardedCall([&] {
        if (m_typeLib && doRegister)
            RegisterTypeLib(*m_typeLib, m_libraryPath);
        else if (m_typeLib)
            UnRegisterTypeLib(*m_typeLib);
        for (const auto& factory : m_factories)
            factory->UpdateRegistry(doRegister);
    });
    // Every failure code, whatever its cause, is reported as E_FAIL.
    return Failed(hr) ? E_FAIL : S_OK;
}

HRESULT ComServer::RegisterServer() const {
    return UpdateAll(true);
}

HRESULT ComServer::UnregisterServer() const {
    return UpdateAll(false);
}

std::string ModulePathOf(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    // realpath resolves symlinks and relative parts. When it fails, the name dladdr reported is
    // returned unchanged.
    if (realpath(info.dli_fname, resolved))
        return resolved;
    return info.dli_fname;
}

} // namespace ovra
