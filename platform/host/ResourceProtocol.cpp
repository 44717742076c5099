/*
 * Splits res: addresses and icon locations into a library path, a resource type and a name. It
 * fetches the named bytes by loading that library and calling its exported resource function.
 * Parsing checks only the text's shape; LoadResource does the file check, dlopen, dlsym and the
 * call, and throws std::runtime_error at the first step that fails.
 */
#include "platform/host/ResourceProtocol.h"

#include "platform/text/AnsiText.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

namespace ovra {

std::optional<ResourceAddress> ParseResourceAddress(const std::string& url) {
    if (!AnsiLowerCase(url.substr(0, 6)).starts_with("res://"))
        return std::nullopt;
    const std::string rest = url.substr(6);
    const auto nameSlash = rest.rfind('/');
    if (nameSlash == std::string::npos || nameSlash == 0)
        return std::nullopt;
    const auto typeSlash = rest.rfind('/', nameSlash - 1);
    // A slash at index 0 would leave an empty library path. Refusing it here keeps library.front()
    // below from reading an empty string, and the checks there refuse an empty type ("//") or an
    // empty name (a trailing slash).
    if (typeSlash == std::string::npos || typeSlash == 0)
        return std::nullopt;
    ResourceAddress address{rest.substr(0, typeSlash), rest.substr(typeSlash + 1, nameSlash - typeSlash - 1),
                            rest.substr(nameSlash + 1)};
    if (address.library.front() != '/' || address.type.empty() || address.name.empty())
        return std::nullopt;
    return address;
}

std::optional<ResourceAddress> ParseIconLocation(const std::string& location) {
    // The last comma splits the text, so a path containing commas keeps them. "/lib/x.so,3" gives
    // ICON/3, while an id of "-3" is refused because only digits pass.
    const auto comma = location.rfind(',');
    if (comma == std::string::npos || comma == 0 || comma + 1 == location.size())
        return std::nullopt;
    const std::string id = location.substr(comma + 1);
    if (location.front() != '/' || id.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return ResourceAddress{location.substr(0, comma), "ICON", id};
}

std::string LoadResource(const ResourceAddress& address) {
    const std::string what = "the resource " + address.type + "/" + address.name + " of " + address.library;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(address.library, ec))
        throw std::runtime_error("cannot load " + what + ": no such library file");
    // The library stays loaded: the class table may already hold objects of it.
    void* library = ::dlopen(address.library.c_str(), RTLD_NOW);
    if (!library)
        throw std::runtime_error("cannot load " + what + ": " + ::dlerror());
    const auto get = reinterpret_cast<DllGetResourceFunc>(::dlsym(library, kDllGetResourceName));
    if (!get)
        throw std::runtime_error("cannot load " + what + ": the library has no " + kDllGetResourceName);
    const char* data = nullptr;
    std::size_t size = 0;
    const HRESULT hr = get(address.type.c_str(), address.name.c_str(), &data, &size);
    if (Failed(hr) || !data)
        throw std::runtime_error("cannot load " + what + ": " + HResultText(hr));
    // The bytes are copied into the returned string, with the length taken from the size the
    // export reported rather than from a terminator.
    return std::string(data, size);
}

} // namespace ovra
