#pragma once
// The window messages the toolbar's windows handle beside WM_COPYDATA.
// FIXME: they belong to the window layer, beside WM_COPYDATA.

#include "platform/window/WindowTypes.h"

namespace ovra {

inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_SETTINGCHANGE = 0x001A;
inline constexpr UINT WM_COMMAND = 0x0111;

} // namespace ovra
