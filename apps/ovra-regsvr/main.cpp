// ovra-regsvr LIBRARY [-u]: loads a library and calls its DllRegisterServer (or, with -u, its
// DllUnregisterServer). The program offers the automation browser, so that a library can start a hidden
// browser while it registers.
#include "core/browseraccess/HostWindowContext.h"
#include "platform/com/ComError.h"
#include "platform/com/HResult.h"
#include "platform/host/BrowserHost.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <string>

namespace {

using RegisterFunc = ovra::HRESULT (*)();

int Usage() {
    std::cerr << "usage: ovra-regsvr LIBRARY [-u]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3)
        return Usage();
    // A third argument means unregistering, and it must be exactly "-u"; anything else prints the
    // usage and exits with 2.
    const bool unregister = argc == 3;
    if (unregister && std::string(argv[2]) != "-u")
        return Usage();
    // The export name is chosen once and reused in every message below.
    const char* exportName = unregister ? "DllUnregisterServer" : "DllRegisterServer";

    std::error_code ec;
    // An absolute path stops dlopen from searching the library directories for a bare name, and
    // messages name the file actually loaded.
    const std::string library = std::filesystem::absolute(argv[1], ec).string();
    if (ec || !std::filesystem::is_regular_file(library, ec)) {
        std::cerr << "ovra-regsvr: no library file " << argv[1] << "\n";
        return 1;
    }
    // RTLD_NOW resolves every symbol at load time, so a library with an unresolved dependency
    // fails here rather than inside the export.
    void* handle = ::dlopen(library.c_str(), RTLD_NOW);
    if (!handle) {
        std::cerr << "ovra-regsvr: cannot load " << library << ": " << ::dlerror() << "\n";
        return 1;
    }
    const auto entry = reinterpret_cast<RegisterFunc>(::dlsym(handle, exportName));
    if (!entry) {
        std::cerr << "ovra-regsvr: " << library << " has no " << exportName << "\n";
        return 1;
    }
    try {
        ovra::HostOptions options;
        options.context = ovra::HostWindowContextHooks();
        ovra::BrowserHost host(options);
        host.RegisterAutomationBrowser();
        const ovra::HRESULT hr = entry();
        // Pending host work is run before the result is judged and before the host goes out of
        // scope.
        host.RunUntilIdle();
        if (ovra::Failed(hr)) {
            // A failing HRESULT is reported with the error-info text the library left; an empty
            // text adds nothing to the line.
            const std::string info = ovra::TakeErrorInfoText();
            std::cerr << "ovra-regsvr: " << exportName << " in " << library << " failed: " << ovra::HResultText(hr)
                      << (info.empty() ? "" : ": " + info) << "\n";
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "ovra-regsvr: " << error.what() << "\n";
        return 1;
    }
    std::cout << exportName << " in " << library << " succeeded.\n";
    return 0;
}
