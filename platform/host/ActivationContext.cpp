/*
 * Keeps one process-wide table, guarded by a mutex, that maps context handles to the
 * common-controls version read from a library's MANIFEST resource. CreateActCtxA loads and parses
 * the manifest and files a new handle for it. ActivateActCtx looks the handle up, draws a fresh
 * cookie and pushes the version onto the thread's common-controls stack, which DeactivateActCtx
 * pops by cookie. ReleaseActCtx only drops the table entry. FindSystemProc hands out these four
 * functions by name as the module "kernel32.dll".
 */
#include "platform/host/ActivationContext.h"

#include "platform/host/ResourceProtocol.h"
#include "platform/text/AnsiText.h"
#include "platform/window/VisualStyle.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace ovra {
namespace {

struct ContextTable {
    std::mutex mutex;
    std::map<HANDLE, int> versions; // context -> common-controls version its manifest asks for
    // Handles come from incrementing this counter from zero, so the first handle is 1 and none
    // equals 0 or INVALID_HANDLE_VALUE (-1). Handles are never reused.
    HANDLE lastHandle = 0;
};

ContextTable& Contexts() {
    static ContextTable table;
    return table;
}

// One counter shared by all threads, incremented before use, so every activation gets a distinct
// cookie and 0 is never one.
std::atomic<ULONG_PTR> g_lastCookie{0};

// The common-controls version a manifest depends on: the major number of the version of its dependency on
// "Microsoft.Windows.Common-Controls"; the classic version when it names none.
int CommonControlsVersion(const std::string& manifest) {
    constexpr std::string_view kIdentity = "<assemblyIdentity";
    for (size_t at = manifest.find(kIdentity); at != std::string::npos; at = manifest.find(kIdentity, at + 1)) {
        const size_t end = manifest.find('>', at);
        // The element runs from "<assemblyIdentity" to the next '>', or to the end of the manifest
        // when no '>' follows.
        const std::string element = manifest.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (element.find("name=\"Microsoft.Windows.Common-Controls\"") == std::string::npos)
            continue;
        const size_t version = element.find("version=\"");
        if (version == std::string::npos)
            continue;
        const int major = std::atoi(element.c_str() + version + 9);
        if (major > 0)
            return major;
    }
    return kClassicCommonControls;
}

} // namespace

HANDLE CreateActCtxA(const ACTCTXA* actCtx) {
    if (!actCtx || actCtx->cbSize != sizeof(ACTCTXA) || !(actCtx->dwFlags & ACTCTX_FLAG_RESOURCE_NAME_VALID) ||
        !actCtx->lpSource || actCtx->lpSource[0] != '/')
        return INVALID_HANDLE_VALUE;
    int version = kClassicCommonControls;
    try {
        // The resource is asked for by its number as decimal text: resource 2 becomes "2". Any
        // exception from loading, such as a library without that manifest, makes the call return
        // INVALID_HANDLE_VALUE.
        const std::string manifest =
            LoadResource({actCtx->lpSource, "MANIFEST", std::to_string(actCtx->lpResourceName)});
        version = CommonControlsVersion(manifest);
    } catch (const std::exception&) {
        return INVALID_HANDLE_VALUE;
    }
    auto& table = Contexts();
    std::lock_guard lock(table.mutex);
    const HANDLE handle = ++table.lastHandle;
    table.versions[handle] = version;
    return handle;
}

bool ActivateActCtx(HANDLE actCtx, ULONG_PTR* cookie) {
    if (!cookie)
        return false;
    int version = 0;
    {
        auto& table = Contexts();
        std::lock_guard lock(table.mutex);
        const auto it = table.versions.find(actCtx);
        if (it == table.versions.end())
            return false;
        version = it->second;
    }
    *cookie = ++g_lastCookie;
    detail::PushCommonControls(*cookie, version);
    return true;
}

bool DeactivateActCtx(uint32_t, ULONG_PTR cookie) {
    // The flags are ignored. The result is whatever PopCommonControls reports for this cookie.
    return detail::PopCommonControls(cookie);
}

void ReleaseActCtx(HANDLE actCtx) {
    auto& table = Contexts();
    std::lock_guard lock(table.mutex);
    table.versions.erase(actCtx);
}

void* FindSystemProc(std::string_view moduleName, std::string_view procName) {
    // Only this one module name is known. Any other name returns null at once, and nothing is
    // looked up or loaded.
    if (!SameText(moduleName, "kernel32.dll"))
        return nullptr;
    struct Entry {
        std::string_view name;
        void* address;
    };
    static const Entry kKernel32[] = {
        {"CreateActCtxA", reinterpret_cast<void*>(&CreateActCtxA)},
        {"ActivateActCtx", reinterpret_cast<void*>(&ActivateActCtx)},
        {"DeactivateActCtx", reinterpret_cast<void*>(&DeactivateActCtx)},
        {"ReleaseActCtx", reinterpret_cast<void*>(&ReleaseActCtx)},
    };
    for (const auto& entry : kKernel32)
        if (entry.name == procName)
            return entry.address;
    return nullptr;
}

} // namespace ovra
