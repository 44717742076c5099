/*
 * Checks at start-up whether the settings key opens, claims a named mutex so only one instance
 * runs, and brings a running instance's window forward by its class name.
 */
#include "editor/ProgramStart.h"

#include "core/Settings.h"
#include "platform/registry/Registry.h"
#include "platform/window/NamedMutex.h"
#include "platform/window/Window.h"

namespace ovra {

bool IsInstalled() {
    try {
        // Any registry error counts as not installed.
        return RegKey::Open(RootKey::LocalMachine, SettingsKey).has_value();
    } catch (const RegistryError&) {
        return false;
    }
}

std::unique_ptr<NamedMutex> ClaimSingleInstance() {
    auto mutex = std::make_unique<NamedMutex>(kProfilesMutexName);
    // The mutex already existing means another instance holds it.
    if (mutex->AlreadyExists())
        return nullptr;
    return mutex;
}

bool BringRunningInstanceForward() {
    const HWND wnd = FindWindow(kProfilesFormClass);
    return wnd != 0 && SetForegroundWindow(wnd);
}

} // namespace ovra
