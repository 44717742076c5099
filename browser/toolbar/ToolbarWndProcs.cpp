#include "browser/toolbar/ToolbarWndProcs.h"

#include "browser/toolbar/TToolBandForm.h"
#include "browser/toolbar/ToolbarCommand.h"
#include "browser/toolbar/ToolbarNotifications.h"
#include "core/NotifyRecord.h"
#include "core/WindowContext.h"
#include "platform/window/Window.h"

#include <exception>

namespace ovra {

LRESULT BandParentWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NOTIFY)
        ToolbarNotify(reinterpret_cast<NMHDR*>(lParam));
    else if (msg == WM_COMMAND)
        ToolbarCommand(wParam);
    // A copy: a command may have closed the tool band, which puts the saved procedure back.
    const WindowProc saved = SavedParentWndProc();
    return CallWindowProc(saved, wnd, msg, wParam, lParam);
}

LRESULT ToolbarWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const ToolbarCall call;
    if (msg == WM_SETTINGCHANGE) {
        const char* text = reinterpret_cast<const char*>(lParam);
        if (IsBrowserSettingChange(text ? std::string_view(text) : std::string_view()))
            return 0;
    } else if (msg == WM_COPYDATA) {
        // A notification that cannot be applied (a profile file that cannot be read) is dropped; the
        // message still goes on.
        try {
            if (const auto notification = ReadNotification(lParam))
                ToolbarCopyData(*notification);
        } catch (const std::exception&) {
        }
    }
    return call.Form() ? CallWindowProc(call.Form()->OldToolbarProc, wnd, msg, wParam, lParam) : 0;
}

WindowProc InCurrentWindowContext(LRESULT (*proc)(HWND, UINT, WPARAM, LPARAM)) {
    WindowContext* context = &CurrentWindowContext();
    return [context, proc](HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        const WindowContextScope scope(*context);
        return proc(wnd, msg, wParam, lParam);
    };
}

} // namespace ovra
