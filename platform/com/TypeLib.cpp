/*
 * Writes and removes a type library's entries under HKEY_CLASSES_ROOT. The library's version key
 * gets the help string, the file path under the locale, the flags and the help folder. Each
 * interface gets an Interface key that names the automation marshaller as its proxy and points
 * back at the library and its version. UnRegisterTypeLib deletes those same trees.
 */
#include "platform/com/TypeLib.h"

#include "platform/registry/Registry.h"

#include <filesystem>

namespace ovra {
namespace {

// The class that marshals automation interfaces, as the platform names it.
constexpr GUID kAutomationMarshaller = MakeGuid("{00020424-0000-0000-C000-000000000046}");

// Throws RegistryError when the key cannot be created, so registration stops at the first key that
// fails and may leave earlier keys in place.
RegKey CreateClassesKey(const std::string& path) {
    auto key = RegKey::Create(RootKey::ClassesRoot, path);
    if (!key)
        throw RegistryError("cannot create the key HKEY_CLASSES_ROOT\\" + path);
    return std::move(*key);
}

std::string LibraryKey(const TypeLibInfo& info) {
    return "TypeLib\\" + GuidToString(info.libId);
}

} // namespace

std::string TypeLibVersion(const TypeLibInfo& info) {
    return std::to_string(info.majorVersion) + "." + std::to_string(info.minorVersion);
}

void RegisterTypeLib(const TypeLibInfo& info, const std::string& libraryPath) {
    // For version 1.0 this is TypeLib\{library id}\1.0.
    const std::string versionKey = LibraryKey(info) + "\\" + TypeLibVersion(info);
    CreateClassesKey(versionKey).WriteString("", info.helpString);
    CreateClassesKey(versionKey + "\\" + std::to_string(info.locale) + "\\win32").WriteString("", libraryPath);
    CreateClassesKey(versionKey + "\\FLAGS").WriteString("", "0");
    // The help folder is the library's directory with a trailing slash, so "/opt/x/lib.tlb" gives
    // "/opt/x/". A bare file name gives an empty value.
    std::string folder = std::filesystem::path(libraryPath).parent_path().string();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    CreateClassesKey(versionKey + "\\HELPDIR").WriteString("", folder);
    for (const auto& itf : info.interfaces) {
        const std::string key = "Interface\\" + GuidToString(itf.iid);
        CreateClassesKey(key).WriteString("", itf.name);
        CreateClassesKey(key + "\\ProxyStubClsid32").WriteString("", GuidToString(kAutomationMarshaller));
        auto typeLib = CreateClassesKey(key + "\\TypeLib");
        typeLib.WriteString("", GuidToString(info.libId));
        typeLib.WriteString("Version", TypeLibVersion(info));
    }
}

void UnRegisterTypeLib(const TypeLibInfo& info) {
    for (const auto& itf : info.interfaces)
        RegDeleteKeyTree(RootKey::ClassesRoot, "Interface\\" + GuidToString(itf.iid));
    // Deletes the interface keys first, then the whole library tree, including every version under
    // it.
    RegDeleteKeyTree(RootKey::ClassesRoot, LibraryKey(info));
}

} // namespace ovra
