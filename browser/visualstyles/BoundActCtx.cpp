/*
 * Resolves the four activation-context functions from kernel32 by name on first use and keeps each
 * address in a process-wide atomic slot. The jwa entry points fetch their pointer through Bound
 * and call it, or answer failure when the system lacks the function.
 */
#include "browser/visualstyles/BoundActCtx.h"

#include <atomic>

namespace ovra {
namespace {

constexpr std::string_view kKernel32 = "kernel32.dll";

// Process-wide; binding writes the same value whichever thread does it.
std::atomic<void*> g_createActCtx{nullptr};
std::atomic<void*> g_activateActCtx{nullptr};
std::atomic<void*> g_deactivateActCtx{nullptr};
std::atomic<void*> g_releaseActCtx{nullptr};

// Loads the cached address and binds it only while it is null. A failed lookup stores null again,
// so a missing function is looked up anew on every call.
template <class Func> Func Bound(std::atomic<void*>& slot, std::string_view name) {
    void* proc = slot.load();
    if (!proc) {
        BindProc(proc, kKernel32, name);
        slot.store(proc);
    }
    return reinterpret_cast<Func>(proc);
}

} // namespace

void BindProc(void*& proc, std::string_view moduleName, std::string_view procName) {
    if (!proc)
        proc = FindSystemProc(moduleName, procName);
}

namespace jwa {

HANDLE CreateActCtxA(const ACTCTXA* actCtx) {
    const auto f = Bound<HANDLE (*)(const ACTCTXA*)>(g_createActCtx, "CreateActCtxA");
    return f ? f(actCtx) : INVALID_HANDLE_VALUE;
}

bool ActivateActCtx(HANDLE actCtx, ULONG_PTR* cookie) {
    const auto f = Bound<bool (*)(HANDLE, ULONG_PTR*)>(g_activateActCtx, "ActivateActCtx");
    return f && f(actCtx, cookie);
}

bool DeactivateActCtx(uint32_t flags, ULONG_PTR cookie) {
    const auto f = Bound<bool (*)(uint32_t, ULONG_PTR)>(g_deactivateActCtx, "DeactivateActCtx");
    return f && f(flags, cookie);
}

void ReleaseActCtx(HANDLE actCtx) {
    if (const auto f = Bound<void (*)(HANDLE)>(g_releaseActCtx, "ReleaseActCtx"))
        f(actCtx);
}

} // namespace jwa
} // namespace ovra
