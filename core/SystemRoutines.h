#pragma once
// The operating system as the About box and registration see it, the screen-density test, and the two
// message boxes of the core: the information notice and the error box after a failed start.

#include "platform/shell/SystemInfo.h"
#include "platform/ui/NativeWindow.h"

#include <string>

namespace ovra {

// "Windows XP (Build 2600: Service Pack 3)", "Linux 6.18 (Build 44: Debian GNU/Linux 12 (bookworm))".
[[nodiscard]] std::string GetWindowsVersionText(const OsVersionInfo& info = ReadOsVersion());
// 0 to 7; 5 and more ask for the newer toolbar-button icons. Linux counts as 7, a system newer than all.
[[nodiscard]] int GetWindowsVersionKind(const OsVersionInfo& info = ReadOsVersion());

// True when the screen has exactly 96 logical pixels per inch.
[[nodiscard]] bool IsSmallFonts();

// The product's information box with an OK button, without owner.
void ShowInfo(const std::string& text);

inline constexpr int kShowNormal = 1;
inline constexpr int kShowRestore = 9;

// Starts the file's action: operation empty or "open" (the default action); `parameters` non-empty is
// handed over as the one argument (no splitting, no shell); `folder` empty keeps the current folder. A
// failure shows the error box with the system's text, owned by `owner`; the caller goes on either way.
// The show mode is for the window manager, which decides on Linux.
void ExecFile(NativeWindow* owner, const std::string& operation, const std::string& fileName,
              const std::string& parameters, const std::string& folder, int showMode);

// The error box of a start that failed with `error` (an errno), with the system's text, owned by `owner`.
void ShowStartError(NativeWindow* owner, int error);

} // namespace ovra
