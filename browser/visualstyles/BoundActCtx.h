#pragma once
// The four activation-context functions of the system, bound by name at run time on first use, so that the
// library also loads where the system has none (then each pointer stays null and its entry point fails).

#include "platform/host/ActivationContext.h"

#include <string_view>

namespace ovra {

// When `proc` is null, sets it to the address of `procName` in the system module `moduleName`, or leaves it
// null when the module or the function is missing. The module is found among the platform's own; a library
// is never loaded by a bare name.
void BindProc(void*& proc, std::string_view moduleName, std::string_view procName);

// The entry points, with the system functions' signatures: each binds its pointer while it is null, then
// calls through it; unbound, they answer failure (INVALID_HANDLE_VALUE, false) or do nothing.
namespace jwa {
HANDLE CreateActCtxA(const ACTCTXA* actCtx);
bool ActivateActCtx(HANDLE actCtx, ULONG_PTR* cookie);
bool DeactivateActCtx(uint32_t flags, ULONG_PTR cookie);
void ReleaseActCtx(HANDLE actCtx);
} // namespace jwa

} // namespace ovra
