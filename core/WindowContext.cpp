/*
 * Keeps one current window context per thread: a scope installs a context and restores the one
 * before it when it ends, and with no scope active each thread uses a default context of its own.
 */
#include "core/WindowContext.h"

#include "core/TProfile.h"

namespace ovra {
namespace {

thread_local WindowContext* t_current = nullptr;

WindowContext& DefaultContext() {
    thread_local WindowContext context;
    return context;
}

} // namespace

WindowContext::WindowContext() = default;
WindowContext::~WindowContext() = default;

void WindowContext::SetProfile(std::unique_ptr<TProfile> profile) {
    m_profile = std::move(profile);
}

WindowContext& CurrentWindowContext() {
    return t_current ? *t_current : DefaultContext();
}

WindowContextScope::WindowContextScope(WindowContext& context) : m_previous(t_current) {
    t_current = &context;
}

WindowContextScope::~WindowContextScope() {
    t_current = m_previous;
}

} // namespace ovra
