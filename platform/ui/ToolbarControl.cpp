/*
 * Creates toolbar controls through one process-wide factory guarded by a mutex, falling back to a
 * ScriptedToolbar when none is installed, and doubles each ampersand so a text shows literally.
 * For example, "A&B" becomes "A&&B".
 */
#include "platform/ui/ToolbarControl.h"

#include "platform/ui/ScriptedToolbar.h"

#include <mutex>

namespace ovra {
namespace {

std::mutex g_factoryMutex;
ToolbarFactory g_factory;

} // namespace

std::string EscapeMnemonics(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '&')
            escaped += '&';
        escaped += c;
    }
    return escaped;
}

std::unique_ptr<ToolbarControl> CreateToolbarControl(HWND parent, WindowProc proc) {
    ToolbarFactory factory;
    {
        std::lock_guard lock(g_factoryMutex);
        // The factory is copied under the lock and called outside it. A factory that itself calls
        // SetToolbarFactory cannot deadlock, and a concurrent swap cannot destroy the function
        // while it runs.
        factory = g_factory;
    }
    if (factory)
        return factory(parent, std::move(proc));
    return std::make_unique<ScriptedToolbar>(parent, std::move(proc));
}

ToolbarFactory SetToolbarFactory(ToolbarFactory factory) {
    std::lock_guard lock(g_factoryMutex);
    // After the swap the parameter holds the previous factory, which is returned.
    std::swap(g_factory, factory);
    return factory;
}

} // namespace ovra
