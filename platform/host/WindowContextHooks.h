#pragma once
// The per-window state of the add-on (its window profile, toolbar form, right-clicked element...) lives in
// a context per browser window. The host makes a window's context current whenever it calls into the add-on
// for that window; what a context is belongs to the core, so the host reaches it through these two hooks.

#include <functional>
#include <memory>

namespace ovra {

struct WindowContextHooks {
    // Makes the context of a new browser window; empty: windows share the thread's default context.
    std::function<std::shared_ptr<void>()> create;
    // Makes `context` current on the calling thread until the returned guard is let go, which makes the
    // context current before it current again.
    std::function<std::shared_ptr<void>(void* context)> enter;
};

// Makes a window's context current for the scope.
class ScopedWindowContext {
public:
    ScopedWindowContext(const WindowContextHooks& hooks, void* context)
        : m_guard(hooks.enter && context ? hooks.enter(context) : nullptr) {}

private:
    std::shared_ptr<void> m_guard;
};

} // namespace ovra
