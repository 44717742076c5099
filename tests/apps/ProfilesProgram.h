#pragma once
// The built Profiles program and its main window, for the tests that run it. The test target depends on
// Profiles and links platform_window.

#include "platform/window/MessageLoop.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTable.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/types.h>

namespace ovra::test {

inline std::string ProfilesProgram() {
    const char* build = std::getenv("OVRA_BUILD_DIR");
    return std::string(build ? build : ".") + "/browser/Profiles";
}

// The main window of Profiles once it serves it (its message loop runs): the one of process `pid`, or of any
// process when `pid` is 0. This thread's windows are served meanwhile, so a Profiles that messages them while
// it starts is answered. Waited for up to a minute (a hang guard); 0 when it never came.
inline HWND WaitForProfilesWindow(pid_t pid = 0) {
    constexpr UINT kNothing = 0; // a message no window of Profiles handles
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < end) {
        if (const HWND wnd = FindWindow("TProfilesForm"); wnd != 0) {
            const auto row = detail::FindRow(wnd);
            if (row && (pid == 0 || row->pid == pid) && SendMessage(wnd, kNothing, 0, 0).Delivered())
                return wnd;
        }
        (void)WaitForSends(std::chrono::milliseconds(100));
    }
    return 0;
}

} // namespace ovra::test
