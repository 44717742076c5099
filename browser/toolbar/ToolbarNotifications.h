#pragma once
// What the toolbar window does with the product's notifications and with the system's setting changes.

#include <string_view>

namespace ovra {

struct TNotification;

// The product's WM_COPYDATA notifications, on the current window's toolbar form: 1001 (language changed)
// reloads the texts, 1002 (colours changed) the field colours, 1003 (profile changed) the password cache, the
// window's profile and the profile button. Other codes, and a window without a toolbar form, do nothing.
void ToolbarCopyData(const TNotification& notification);

// True for a WM_SETTINGCHANGE that the toolbar control must not see: its text is not empty and is part of
// the browser's own settings key, which the browser announces when it changes its toolbars.
[[nodiscard]] bool IsBrowserSettingChange(std::string_view text);

} // namespace ovra
