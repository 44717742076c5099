/*
 * Tracks each thread's stack of active common-controls contexts as (cookie, version) pairs. The
 * current version is the top entry's, or the classic one when the stack is empty.
 */
#include "platform/window/VisualStyle.h"

#include <utility>
#include <vector>

namespace ovra {
namespace {

thread_local std::vector<std::pair<uintptr_t, int>> t_active; // innermost last

} // namespace

int CurrentCommonControlsVersion() {
    return t_active.empty() ? kClassicCommonControls : t_active.back().second;
}

namespace detail {

void PushCommonControls(uintptr_t cookie, int version) {
    t_active.emplace_back(cookie, version);
}

bool PopCommonControls(uintptr_t cookie) {
    // A pop out of nesting order leaves the stack untouched.
    if (t_active.empty() || t_active.back().first != cookie)
        return false;
    t_active.pop_back();
    return true;
}

} // namespace detail
} // namespace ovra
