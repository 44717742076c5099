#pragma once
// Activation contexts, as the platform offers them to a library that wants its windows drawn with the
// common controls its own manifest asks for (version 6: visual styles) inside a host that runs with other
// ones. A context is made from a manifest resource of a library (type MANIFEST, by number), activated on a
// thread around the creation of windows and deactivated right after; while it is active the windows the
// thread creates get the common-controls version of its manifest (platform/window/VisualStyle.h).
//
// The four functions are also the platform's module "kernel32.dll", found by name at run time through
// FindSystemProc, which never loads a library of its own.

#include <cstdint>
#include <string_view>

namespace ovra {

using HANDLE = intptr_t;
using ULONG_PTR = uintptr_t;
inline constexpr HANDLE INVALID_HANDLE_VALUE = -1;
inline constexpr uint32_t ACTCTX_FLAG_RESOURCE_NAME_VALID = 0x8;

struct ACTCTXA {
    uint32_t cbSize = 0;            // sizeof(ACTCTXA)
    uint32_t dwFlags = 0;           // ACTCTX_FLAG_RESOURCE_NAME_VALID: lpResourceName names the manifest
    const char* lpSource = nullptr; // the library's full path
    uint16_t wProcessorArchitecture = 0;
    uint16_t wLangId = 0;
    const char* lpAssemblyDirectory = nullptr;
    ULONG_PTR lpResourceName = 0; // the manifest's resource number
    const char* lpApplicationName = nullptr;
    void* hModule = nullptr;
};

// A new context from the manifest; INVALID_HANDLE_VALUE when the record is malformed, the source is not an
// absolute path to a library file, or the library has no such manifest.
HANDLE CreateActCtxA(const ACTCTXA* actCtx);
// Makes the context the innermost active one of the calling thread; false for an unknown context.
bool ActivateActCtx(HANDLE actCtx, ULONG_PTR* cookie);
// Ends the activation of that cookie, which must be the thread's innermost one; false otherwise.
bool DeactivateActCtx(uint32_t flags, ULONG_PTR cookie);
// Lets go of a context made by CreateActCtxA.
void ReleaseActCtx(HANDLE actCtx);

// The address of a function of one of the platform's own modules ("kernel32.dll": the four above), matched
// without case; null for any other module or function. Nothing is loaded.
[[nodiscard]] void* FindSystemProc(std::string_view moduleName, std::string_view procName);

} // namespace ovra
