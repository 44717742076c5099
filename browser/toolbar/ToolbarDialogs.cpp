/*
 * Keeps the installed dialog hooks under one mutex. Setting swaps in the new pair and returns the
 * old one; reading returns a copy.
 */
#include "browser/toolbar/ToolbarDialogs.h"

#include <mutex>

namespace ovra {
namespace {

std::mutex g_mutex;
ToolbarDialogs g_dialogs;

} // namespace

ToolbarDialogs SetToolbarDialogs(ToolbarDialogs dialogs) {
    std::lock_guard lock(g_mutex);
    std::swap(g_dialogs, dialogs);
    return dialogs;
}

ToolbarDialogs CurrentToolbarDialogs() {
    std::lock_guard lock(g_mutex);
    return g_dialogs;
}

} // namespace ovra
