#pragma once
// What registering the add-on writes beyond its classes: the product's settings, the browser's entries for
// the tool band, the two explorer bars, the command-bar button and the page's context-menu entry, and one
// run of a hidden browser that shows the tool band once. TBandFactory runs it once per process.

#include "platform/com/ComPtr.h"

#include <string>

namespace ovra {

// The settings and browser entries, in their fixed order (the table in DllRegister.cpp), then once per
// process the hidden browser. libPath: the library file's full path. windowsVersionKind: the system's
// (GetWindowsVersionKind); from 5 on the button gets the icons 102 and 103, before that 100 and 101.
// Keys that cannot be opened or created are passed over with their values; a value that cannot be written,
// a browser that cannot be started and a failing Quit raise.
void RegisterBands(const std::string& libPath, int windowsVersionKind);
// Refuses a library in a folder that other users may write to, as the installation folder it would become:
// throws naming the folder and the fix. DllRegisterServer asks it before any entry is written.
void CheckInstallationFolder(const std::string& libPath);
// Removes the product's settings key and every browser entry RegisterBands wrote (the current user's cached
// explorer-bar lists excepted). A missing key or value is no error.
void UnregisterBands();

// The hidden browser's object, kept from its start until the library unloads; this lets it go.
void ReleaseRegisterBrowser();

// The once-per-process flag of TBandFactory and the kept browser, for tests.
class DllRegisterTestApi {
public:
    static void ResetRegistryUpdated();
    [[nodiscard]] static bool RegistryUpdated();
    [[nodiscard]] static ComPtr<IUnknown> RegisterBrowser();
};

namespace detail {
// Set once per process by the first TBandFactory asked; true when this call set it.
[[nodiscard]] bool TakeRegistryUpdate();
} // namespace detail

} // namespace ovra
