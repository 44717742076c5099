#include "platform/com/ComActivation.h"

#include "platform/com/ComError.h"
#include "platform/registry/Registry.h"
#include "platform/text/AnsiText.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace ovra {
namespace detail {

struct ClassEntry {
    uint32_t cookie;
    CLSID clsid;
    std::string progId;
    ComPtr<IClassFactory> factory;
};

struct ClassTable {
    std::mutex mutex;
    std::vector<ClassEntry> entries; // the newest last
    uint32_t lastCookie = 0;
};

// Outside the anonymous namespace on purpose: a program that exports its symbols lends this table to the
// libraries it loads (see ComActivation.h).
ClassTable& Classes() {
    static ClassTable table;
    return table;
}

} // namespace detail

namespace {

using detail::ClassEntry;
using detail::Classes;
using detail::ClassTable;

// Server libraries stay loaded for the life of the process, like the platform's own cache of them.
struct LibraryCache {
    std::mutex mutex;
    std::map<std::string, void*> handles;
};

LibraryCache& Libraries() {
    static LibraryCache cache;
    return cache;
}

HRESULT Fail(HRESULT hr, std::string message) {
    SetErrorInfoText(std::move(message));
    return hr;
}

// The default value of a key under HKEY_CLASSES_ROOT when it is a string.
std::optional<std::string> ReadClassesDefault(const std::string& path) {
    const auto key = RegKey::Open(RootKey::ClassesRoot, path);
    if (!key || key->GetValueType("") != ValueType::String)
        return std::nullopt;
    return key->ReadString("");
}

ComPtr<IClassFactory> FindOwnClass(const CLSID& clsid) {
    auto& table = Classes();
    std::lock_guard lock(table.mutex);
    const auto it = std::find_if(table.entries.rbegin(), table.entries.rend(),
                                 [&](const ClassEntry& e) { return e.clsid == clsid; });
    return it == table.entries.rend() ? ComPtr<IClassFactory>() : it->factory;
}

std::optional<CLSID> FindOwnProgID(std::string_view progId) {
    auto& table = Classes();
    std::lock_guard lock(table.mutex);
    const auto it = std::find_if(table.entries.rbegin(), table.entries.rend(),
                                 [&](const ClassEntry& e) { return !e.progId.empty() && SameText(e.progId, progId); });
    if (it == table.entries.rend())
        return std::nullopt;
    return it->clsid;
}

// Loads a server library named by the registry. Only an absolute path to a regular file is loaded, so that a
// relative name cannot make the loader search its paths for a library of that name.
HRESULT LoadServerLibrary(const std::string& path, const std::string& what, void** handle) {
    std::error_code error;
    if (path.empty() || path.front() != '/' || !std::filesystem::is_regular_file(path, error))
        return Fail(CO_E_DLLNOTFOUND, what + ": the server library '" + path + "' is not an absolute path to a file");
    auto& cache = Libraries();
    {
        std::lock_guard lock(cache.mutex);
        if (const auto it = cache.handles.find(path); it != cache.handles.end()) {
            *handle = it->second;
            return S_OK;
        }
    }
    // Loaded outside the lock: the library's initialisation may itself create objects. Two threads loading
    // the same file get the same handle.
    void* loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!loaded) {
        const char* reason = dlerror();
        return Fail(CO_E_DLLNOTFOUND,
                    what + ": cannot load the server library '" + path + "': " + (reason ? reason : "unknown error"));
    }
    std::lock_guard lock(cache.mutex);
    cache.handles.emplace(path, loaded);
    *handle = loaded;
    return S_OK;
}

HRESULT GetRegisteredClassObject(const CLSID& clsid, const IID& iid, void** object) {
    const std::string what = "class " + GuidToString(clsid);
    const auto path = ReadClassesDefault("CLSID\\" + GuidToString(clsid) + "\\InprocServer32");
    if (!path)
        return Fail(REGDB_E_CLASSNOTREG, what + " is not registered");
    void* library = nullptr;
    if (const HRESULT hr = LoadServerLibrary(*path, what, &library); Failed(hr))
        return hr;
    const auto getClassObject = reinterpret_cast<DllGetClassObjectFunc>(dlsym(library, kDllGetClassObjectName));
    if (!getClassObject)
        return Fail(CO_E_ERRORINDLL, what + ": the library '" + *path + "' has no " + kDllGetClassObjectName);
    const HRESULT hr = GuardedCall([&] { return getClassObject(clsid, iid, object); });
    if (Failed(hr)) {
        *object = nullptr; // a failing library must not hand out a pointer
        return Fail(hr, what + ": " + kDllGetClassObjectName + " of '" + *path + "' failed with " + HResultText(hr));
    }
    if (!*object)
        return Fail(E_UNEXPECTED, what + ": " + kDllGetClassObjectName + " of '" + *path + "' gave no object");
    return hr;
}

} // namespace

uint32_t CoRegisterClassObject(const CLSID& clsid, ComPtr<IClassFactory> factory, std::string progId) {
    auto& table = Classes();
    std::lock_guard lock(table.mutex);
    const uint32_t cookie = ++table.lastCookie;
    table.entries.push_back(ClassEntry{cookie, clsid, std::move(progId), std::move(factory)});
    return cookie;
}

HRESULT CoRevokeClassObject(uint32_t cookie) {
    ComPtr<IClassFactory> released; // released after the lock: its destructor may call back in
    auto& table = Classes();
    std::lock_guard lock(table.mutex);
    const auto it = std::find_if(table.entries.begin(), table.entries.end(),
                                 [cookie](const ClassEntry& e) { return e.cookie == cookie; });
    if (it == table.entries.end())
        return E_INVALIDARG;
    released = std::move(it->factory);
    table.entries.erase(it);
    return S_OK;
}

HRESULT CLSIDFromProgID(std::string_view progId, CLSID* clsid) {
    if (!clsid)
        return E_POINTER;
    *clsid = GUID_NULL;
    return GuardedCall([&] {
        const std::string what = "ProgID '" + std::string(progId) + "'";
        if (const auto own = FindOwnProgID(progId)) {
            *clsid = *own;
            return S_OK;
        }
        // A "\" would walk into another key of the registry.
        if (progId.empty() || progId.find('\\') != std::string_view::npos)
            return Fail(CO_E_CLASSSTRING, what + " is not a valid name");
        const auto text = ReadClassesDefault(std::string(progId) + "\\CLSID");
        if (!text)
            return Fail(CO_E_CLASSSTRING, what + " is not registered");
        const auto parsed = GuidFromString(*text);
        if (!parsed)
            return Fail(CO_E_CLASSSTRING, what + " names no class id: '" + *text + "'");
        *clsid = *parsed;
        return S_OK;
    });
}

HRESULT CoGetClassObject(const CLSID& clsid, const IID& iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (const auto own = FindOwnClass(clsid))
        return own->QueryInterface(iid, object);
    return GuardedCall([&] { return GetRegisteredClassObject(clsid, iid, object); });
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    ComPtr<IClassFactory> factory;
    if (const HRESULT hr = CoGetClassObject(clsid, IClassFactory::kIid, factory.PutVoid()); Failed(hr))
        return hr;
    return factory->CreateInstance(outer, iid, object);
}

} // namespace ovra
