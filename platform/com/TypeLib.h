#pragma once
// Type libraries as the platform registers them: the description of a library's automation interfaces and
// creatable classes, written under HKEY_CLASSES_ROOT so that callers find the interfaces and their library:
//   TypeLib\{library id}\<major>.<minor>              (default) = help string
//   TypeLib\{library id}\<major>.<minor>\0\win32      (default) = the library file's path
//   TypeLib\{library id}\<major>.<minor>\FLAGS        (default) = "0"
//   TypeLib\{library id}\<major>.<minor>\HELPDIR      (default) = the library file's folder
//   Interface\{interface id}                          (default) = interface name
//   Interface\{interface id}\ProxyStubClsid32         (default) = the automation marshaller's class id
//   Interface\{interface id}\TypeLib                  (default) = {library id}, Version = "<major>.<minor>"
// Unregistering deletes the library's key and the keys of its interfaces.

#include "platform/com/Guid.h"

#include <string>
#include <vector>

namespace ovra {

struct TypeLibInterface {
    IID iid;
    std::string name;
    std::string helpString;
};

struct TypeLibCoClass {
    CLSID clsid;
    std::string name; // the class name of a ProgID ("OvraCom")
    std::string helpString;
};

struct TypeLibInfo {
    GUID libId;
    std::string name;
    int majorVersion = 1;
    int minorVersion = 0;
    int locale = 0;
    std::string helpString;
    std::vector<TypeLibInterface> interfaces;
    std::vector<TypeLibCoClass> coClasses;
};

// "1.0".
[[nodiscard]] std::string TypeLibVersion(const TypeLibInfo& info);

// Throws RegistryError when a key cannot be created or a value cannot be written.
void RegisterTypeLib(const TypeLibInfo& info, const std::string& libraryPath);
// A missing key is no error; throws RegistryError when a key cannot be deleted.
void UnRegisterTypeLib(const TypeLibInfo& info);

} // namespace ovra
