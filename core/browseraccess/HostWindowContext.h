#pragma once
// The browser host's window-context hooks over the core's WindowContext: each browser window gets a context
// of its own, made current while the host calls into the add-on for that window.

#include "platform/host/WindowContextHooks.h"

namespace ovra {

[[nodiscard]] WindowContextHooks HostWindowContextHooks();

} // namespace ovra
