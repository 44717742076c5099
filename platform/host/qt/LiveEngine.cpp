#include "platform/host/qt/LiveEngine.h"

#include "platform/shell/SystemInfo.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

namespace ovra {

namespace {

constexpr char kModuleFile[] = "libovra-webengine.so";

WebEngineModule& LoadModule() {
    // Beside the program's own file, by its full path: a bare name would let the loader search
    // LD_LIBRARY_PATH and the system's folders for a library of that name.
    const std::string program = ExecutableFileName();
    if (program.empty())
        throw std::runtime_error("cannot load the browser engine: the program's own file is unknown");
    const std::string path = (std::filesystem::path(program).parent_path() / kModuleFile).string();
    // Never unloaded: the engine's threads and its process set-up outlive any one page.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = ::dlerror();
        throw std::runtime_error("cannot load the browser engine '" + path + "': " + (reason ? reason : "unknown"));
    }
    const auto entry = reinterpret_cast<decltype(&OvraWebEngineModule)>(::dlsym(module, "OvraWebEngineModule"));
    if (!entry)
        throw std::runtime_error("cannot load the browser engine '" + path + "': it has no module entry");
    return entry();
}

} // namespace

WebEngineModule& WebEngine() {
    static WebEngineModule& module = LoadModule();
    return module;
}

} // namespace ovra
