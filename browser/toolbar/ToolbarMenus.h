#pragma once
// The three drop-down menus of the toolbar: the main menu (button 100), the profiles menu (button 110) and
// the fill menu (button 120). Texts are translated; profile names are shown as they are.

#include "platform/ui/PopupMenu.h"

#include <string>
#include <vector>

namespace ovra {

class TProfile;

[[nodiscard]] PopupMenu MainMenu();
// `profiles` as the profile button last listed them, `current` the current profile, `windowProfile` the
// window's profile (null: none): "Logout" is offered only while it is locked and loaded.
[[nodiscard]] PopupMenu ProfilesMenu(const std::vector<std::string>& profiles, const std::string& current,
                                     const TProfile* windowProfile);
[[nodiscard]] PopupMenu FillMenu(bool autoFill);

} // namespace ovra
