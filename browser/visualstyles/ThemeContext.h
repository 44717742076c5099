#pragma once
// The visual-styles context of the add-on's windows: the toolbar and the explorer-bar forms are created
// while an activation context made from the library's own manifest (resource MANIFEST 2, which asks for
// the common controls of version 6) is active, so they get visual styles whatever the host runs with.
//
//   {
//       ThemeContextScope themed;      // activates, where the system has activation contexts
//       ... create the windows ...
//   }                                  // deactivates and releases on every path out
//
// Where the system has no activation contexts, or one cannot be made or activated, the windows are made in
// the host's own context and nothing is reported.

#include "platform/host/ActivationContext.h"
#include "platform/shell/SystemInfo.h"

#include <string>

namespace ovra {

// The manifest's resource number, the one the system reserves for a library's isolation manifest.
inline constexpr ULONG_PTR kIsolationManifestId = 2;

// What activating needs of the system, replaceable in tests.
struct ActCtxFunctions {
    HANDLE (*create)(const ACTCTXA*);
    bool (*activate)(HANDLE, ULONG_PTR*);
    bool (*deactivate)(uint32_t, ULONG_PTR);
    void (*release)(HANDLE);
};

struct ThemeContextSystem {
    OsVersionInfo version;     // the system the library runs on
    std::string libraryPath;   // the file whose manifest is used: the library's own
    ActCtxFunctions functions; // the bound entry points (BoundActCtx.h)
};

// The running system: its version, this library's path and the bound entry points.
[[nodiscard]] ThemeContextSystem RunningThemeContextSystem();

// True when the system has activation contexts: NT from version 5.1 on, and this platform.
[[nodiscard]] bool HasActivationContexts(const OsVersionInfo& version);

// Makes and activates the context; ctx is INVALID_HANDLE_VALUE when making it failed, 0 when none was made.
// True when a context is active now.
[[nodiscard]] bool ActivateThemeContext(HANDLE& ctx, ULONG_PTR& cookie, const ThemeContextSystem& system);
// Undoes what ActivateThemeContext did: deactivates when it activated, releases a context that was made.
void DeactivateThemeContext(bool activated, HANDLE ctx, ULONG_PTR cookie, const ActCtxFunctions& functions);

// Activates for its lifetime and always pairs the deactivation, also when an exception leaves the scope.
class ThemeContextScope {
public:
    explicit ThemeContextScope(ThemeContextSystem system = RunningThemeContextSystem());
    ~ThemeContextScope();
    ThemeContextScope(const ThemeContextScope&) = delete;
    ThemeContextScope& operator=(const ThemeContextScope&) = delete;

    [[nodiscard]] bool Active() const { return m_activated; }

private:
    ActCtxFunctions m_functions;
    HANDLE m_ctx = 0;
    ULONG_PTR m_cookie = 0;
    bool m_activated = false;
};

} // namespace ovra
