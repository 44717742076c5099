#pragma once
// The server side of a library of COM classes: its class factories, newest first, serving the exports
// DllGetClassObject and DllCanUnloadNow, and writing or removing each class's registry entries for
// DllRegisterServer and DllUnregisterServer.
//
// What registering one class writes under HKEY_CLASSES_ROOT:
//   CLSID\{id}                      (default) = description
//   CLSID\{id}\InprocServer32       (default) = library path, ThreadingModel = "Apartment"
//   and for a class with a class name (ProgID = server name + "." + class name):
//   <ProgID>                        (default) = description
//   <ProgID>\Clsid                  (default) = {id}
//   CLSID\{id}\ProgID               (default) = ProgID
//   and for a class described by a type library:
//   CLSID\{id}\Version              (default) = "1.0"
//   CLSID\{id}\TypeLib              (default) = {type library id}
// Unregistering deletes the ProgID key and CLSID\{id} with everything below.

#include "platform/com/ClassFactory.h"
#include "platform/com/TypeLib.h"

#include <optional>
#include <string>
#include <vector>

namespace ovra {

class ComServer;

struct ComClassInfo {
    CLSID clsid;
    std::string className;   // empty: the class has no ProgID
    std::string description; // default value of the class key
    std::optional<GUID> typeLib;
};

// A class factory that knows its class's registry entries. Subclasses add their own entries by overriding
// UpdateRegistry and calling the base first.
class ComObjectFactory : public ClassFactory {
public:
    ComObjectFactory(const ComServer& server, ComClassInfo info, Creator creator);

    [[nodiscard]] const ComClassInfo& Info() const { return m_info; }
    [[nodiscard]] const CLSID& ClassId() const { return m_info.clsid; }
    // Server name + "." + class name; empty without a class name.
    [[nodiscard]] std::string ProgID() const;
    [[nodiscard]] const ComServer& Server() const { return m_server; }

    // Writes (doRegister) or deletes the entries above; throws RegistryError when a value cannot be written.
    virtual void UpdateRegistry(bool doRegister);

private:
    const ComServer& m_server;
    ComClassInfo m_info;
};

class ComServer {
public:
    // serverName: the library's name, the first part of its ProgIDs ("OvraWebAid"); libraryPath: the full
    // path registration writes under InprocServer32.
    ComServer(std::string serverName, std::string libraryPath);
    // Its factories refer to it, so it stays where it was made.
    ComServer(const ComServer&) = delete;
    ComServer& operator=(const ComServer&) = delete;

    [[nodiscard]] const std::string& ServerName() const { return m_serverName; }
    [[nodiscard]] const std::string& LibraryPath() const { return m_libraryPath; }

    // The library's type library, registered before the factories are asked and unregistered before them.
    void SetTypeLib(TypeLibInfo typeLib) { m_typeLib = std::move(typeLib); }
    [[nodiscard]] const std::optional<TypeLibInfo>& TypeLib() const { return m_typeLib; }

    // Puts a factory at the head of the list.
    void Add(ComPtr<ComObjectFactory> factory);
    // The factories, newest first.
    [[nodiscard]] const std::vector<ComPtr<ComObjectFactory>>& Factories() const { return m_factories; }

    // DllGetClassObject: CLASS_E_CLASSNOTAVAILABLE for a class not in the list; E_POINTER for a null object.
    HRESULT GetClassObject(const CLSID& clsid, const IID& iid, void** object) const;
    // DllCanUnloadNow: S_OK when no object of the module and no lock is alive, else S_FALSE.
    [[nodiscard]] HRESULT CanUnloadNow() const;
    // DllRegisterServer / DllUnregisterServer: the type library, then every factory's UpdateRegistry in list
    // order; the first error
    // ends the run with E_FAIL (what was written stays) and its message as error-info text.
    HRESULT RegisterServer() const;
    HRESULT UnregisterServer() const;

private:
    HRESULT UpdateAll(bool doRegister) const;

    std::string m_serverName;
    std::string m_libraryPath;
    std::vector<ComPtr<ComObjectFactory>> m_factories;
    std::optional<TypeLibInfo> m_typeLib;
};

// The full path of the loaded library or program that holds `address` (a function of that module), as the
// system reports it; empty when unknown.
[[nodiscard]] std::string ModulePathOf(const void* address);

} // namespace ovra
