#pragma once
// The windows the toolbar's menu opens that are forms of their own: the About box and the password
// generator. The add-on's Qt side installs them; without them (no display) the commands show nothing.

#include "platform/ui/NativeWindow.h"

#include <functional>

namespace ovra {

struct ToolbarDialogs {
    std::function<void(NativeWindow* owner)> showAboutBox;
    std::function<void(NativeWindow* owner)> showPasswordGenerator;
};

// Installs the dialogs and returns those installed before.
ToolbarDialogs SetToolbarDialogs(ToolbarDialogs dialogs);
[[nodiscard]] ToolbarDialogs CurrentToolbarDialogs();

} // namespace ovra
