#pragma once
// Which common controls the windows a thread creates now are drawn with: version 5 (the classic look, what
// a window gets in the browser's own context) unless an activation context that asks for version 6 (visual
// styles) is active on the thread. Activation contexts (platform/host/ActivationContext.h) push and pop
// here; the window factory (platform/window/qt/WidgetWindow.h) reads it.

#include <cstdint>

namespace ovra {

inline constexpr int kClassicCommonControls = 5;

// The version of the innermost active context of the calling thread, else kClassicCommonControls.
[[nodiscard]] int CurrentCommonControlsVersion();

namespace detail {
// Pushes a context's version under its cookie (never 0).
void PushCommonControls(uintptr_t cookie, int version);
// Pops the innermost context when it has that cookie; false (and nothing popped) otherwise.
[[nodiscard]] bool PopCommonControls(uintptr_t cookie);
} // namespace detail

} // namespace ovra
