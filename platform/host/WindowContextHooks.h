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
    // Makes `context` current on the calling thread (nullptr: the thread's default) and returns the context
    // that was current before.
    std::function<void*(void* context)> makeCurrent;
};

// Makes a window's context current for the scope and the previous one current again at its end.
class ScopedWindowContext {
public:
    ScopedWindowContext(const WindowContextHooks& hooks, void* context)
        : m_hooks(hooks), m_previous(hooks.makeCurrent ? hooks.makeCurrent(context) : nullptr)
    {
    }
    ~ScopedWindowContext()
    {
        if (m_hooks.makeCurrent) m_hooks.makeCurrent(m_previous);
    }
    ScopedWindowContext(const ScopedWindowContext&) = delete;
    ScopedWindowContext& operator=(const ScopedWindowContext&) = delete;

private:
    const WindowContextHooks& m_hooks;
    void* m_previous;
};

} // namespace ovra
