#pragma once
// The ids of the toolbar's buttons and menu items, and the images they show.

#include <cstdint>
#include <string_view>

namespace ovra::toolbar {

// Buttons.
inline constexpr int32_t kButtonMain = 100;
inline constexpr int32_t kButtonProfile = 110;
inline constexpr int32_t kButtonFill = 120;
inline constexpr int32_t kButtonLinking = 130;
inline constexpr int32_t kButtonQuickForms = 140;

// Menu items.
inline constexpr int32_t kMenuHelp = 200;
inline constexpr int32_t kMenuHomePage = 210;
inline constexpr int32_t kMenuEMail = 220;
inline constexpr int32_t kMenuPasswordGenerator = 230;
inline constexpr int32_t kMenuOptions = 240;
inline constexpr int32_t kMenuAbout = 250;
inline constexpr int32_t kMenuClose = 260;
inline constexpr int32_t kMenuProfilesEditor = 270;
inline constexpr int32_t kMenuLogout = 280;
inline constexpr int32_t kMenuAutoFill = 300;
inline constexpr int32_t kMenuUnlinkAll = 310;
// Profile i of the profiles menu is kMenuFirstProfile + i.
inline constexpr int32_t kMenuFirstProfile = 1000;

// The toolbar's image list: 18 x 18 images cut from the strip "OVRA18".
inline constexpr std::string_view kToolbarImages = "OVRA18";
inline constexpr int32_t kToolbarImageSize = 18;
inline constexpr int32_t kImageMark = 0;
inline constexpr int32_t kImageProfileOpen = 1;     // the current profile is not locked
inline constexpr int32_t kImageProfileLocked = 2;   // locked and not loaded
inline constexpr int32_t kImageProfileUnlocked = 3; // locked and loaded
inline constexpr int32_t kImageFill = 4;
inline constexpr int32_t kImageLinking = 5;
inline constexpr int32_t kImageQuickForms = 6;

// The menu bitmaps: 13 x 13 images cut from the strip "OVRA13".
inline constexpr std::string_view kMenuBitmaps = "OVRA13";
inline constexpr int32_t kMenuBitmapSize = 13;
inline constexpr int32_t kBitmapHelp = 0;
inline constexpr int32_t kBitmapHomePage = 1;
inline constexpr int32_t kBitmapEMail = 2;
inline constexpr int32_t kBitmapPasswordGenerator = 3;
inline constexpr int32_t kBitmapOptions = 4;
inline constexpr int32_t kBitmapAbout = 5;
inline constexpr int32_t kBitmapClose = 6;
inline constexpr int32_t kBitmapLogout = 8;
inline constexpr int32_t kBitmapLogoutUnavailable = 9;
inline constexpr int32_t kBitmapCheck = 10;
inline constexpr int32_t kBitmapUnlink = 11;

} // namespace ovra::toolbar
