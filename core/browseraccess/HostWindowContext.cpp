/*
 * Gives the host two hooks: create makes a new WindowContext, and enter keeps it current until the
 * last copy of the returned pointer is released.
 */
#include "core/browseraccess/HostWindowContext.h"

#include "core/WindowContext.h"

namespace ovra {

WindowContextHooks HostWindowContextHooks() {
    WindowContextHooks hooks;
    hooks.create = [] { return std::shared_ptr<void>(std::make_shared<WindowContext>()); };
    hooks.enter = [](void* context) {
        return std::shared_ptr<void>(std::make_shared<WindowContextScope>(*static_cast<WindowContext*>(context)));
    };
    return hooks;
}

} // namespace ovra
