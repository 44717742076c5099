#pragma once
// Pages inside a library: the address "res://" + the library's full path + "/" + type + "/" + name (the
// form registration writes for a context-menu entry) names a resource that the library hands out through
// its export
//   extern "C" ovra::HRESULT DllGetResource(const char* type, const char* name, const char** data,
//                                           std::size_t* size);
// which answers S_OK with bytes that stay valid while the library is loaded, or a failure code.

#include "platform/com/HResult.h"

#include <cstddef>
#include <optional>
#include <string>

namespace ovra {

using DllGetResourceFunc = HRESULT (*)(const char* type, const char* name, const char** data, std::size_t* size);
inline constexpr const char* kDllGetResourceName = "DllGetResource";

struct ResourceAddress {
    std::string library; // absolute path of the library file
    std::string type;
    std::string name;
};

// Splits a res: address; nullopt for any other text or a library path that is not absolute.
[[nodiscard]] std::optional<ResourceAddress> ParseResourceAddress(const std::string& url);
// An icon named the way the browser's registry entries name one, "library path,icon id" (the resource
// ICON/<id> of that library); nullopt for a path that is not absolute or an id that is not a number.
[[nodiscard]] std::optional<ResourceAddress> ParseIconLocation(const std::string& location);

// The resource's bytes: the library (an absolute path to a regular file only) is loaded and asked. Throws
// std::runtime_error naming the address when the library, its export or the resource is missing.
[[nodiscard]] std::string LoadResource(const ResourceAddress& address);

} // namespace ovra
