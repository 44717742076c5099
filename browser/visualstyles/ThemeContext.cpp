/*
 * Makes an activation context from the library's own manifest resource and activates it, but only
 * on systems that have such contexts. ThemeContextScope pairs ActivateThemeContext in its
 * constructor with DeactivateThemeContext in its destructor. It keeps the handle, the cookie and
 * the function table it was made with, so the same entry points undo the work.
 */
#include "browser/visualstyles/ThemeContext.h"

#include "browser/visualstyles/BoundActCtx.h"
#include "platform/com/ComServer.h"

namespace ovra {

ThemeContextSystem RunningThemeContextSystem() {
    return {ReadOsVersion(),
            ModulePathOf(reinterpret_cast<const void*>(&RunningThemeContextSystem)),
            {&jwa::CreateActCtxA, &jwa::ActivateActCtx, &jwa::DeactivateActCtx, &jwa::ReleaseActCtx}};
}

bool HasActivationContexts(const OsVersionInfo& version) {
    if (version.platformId == kPlatformLinux)
        return true;
    // Example: NT 5.0 fails, while 5.1 and 6.0 pass.
    return version.platformId == kPlatformWinNT && (version.major > 5 || (version.major == 5 && version.minor >= 1));
}

bool ActivateThemeContext(HANDLE& ctx, ULONG_PTR& cookie, const ThemeContextSystem& system) {
    // Starting at 0 means an early return leaves nothing for DeactivateThemeContext to release.
    ctx = 0;
    if (!HasActivationContexts(system.version))
        return false;
    ACTCTXA record;
    record.cbSize = sizeof(ACTCTXA);
    record.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    record.lpSource = system.libraryPath.c_str();
    record.lpResourceName = kIsolationManifestId;
    ctx = system.functions.create(&record);
    if (ctx == INVALID_HANDLE_VALUE)
        return false;
    return system.functions.activate(ctx, &cookie);
}

void DeactivateThemeContext(bool activated, HANDLE ctx, ULONG_PTR cookie, const ActCtxFunctions& functions) {
    if (activated)
        (void)functions.deactivate(0, cookie);
    // Both 0 (never made) and INVALID_HANDLE_VALUE (making failed) mean nothing to release. A
    // context that was made is released even when activating it failed.
    if (ctx != INVALID_HANDLE_VALUE && ctx != 0)
        functions.release(ctx);
}

ThemeContextScope::ThemeContextScope(ThemeContextSystem system) : m_functions(system.functions) {
    m_activated = ActivateThemeContext(m_ctx, m_cookie, system);
}

ThemeContextScope::~ThemeContextScope() {
    DeactivateThemeContext(m_activated, m_ctx, m_cookie, m_functions);
}

} // namespace ovra
