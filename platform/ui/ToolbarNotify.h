#pragma once
// The notifications (WM_NOTIFY) that a toolbar control and its tool tips send their parent window: the
// header every notification starts with, a drop-down arrow pressed, and a tool tip's text asked for.

#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace ovra {

struct NMHDR {
    HWND hwndFrom = 0;
    uintptr_t idFrom = 0;
    int32_t code = 0;
};

inline constexpr int32_t TBN_DROPDOWN = -710;
inline constexpr int32_t TTN_GETDISPINFOA = -520;
inline constexpr int32_t TTN_GETDISPINFOW = -530;

// TBN_DROPDOWN: the button whose arrow was pressed.
struct NMTOOLBAR {
    NMHDR hdr;
    int32_t iItem = 0;
};

// TTN_GETDISPINFO: idFrom names the button; the handler sets the text, which the sender owns, so it stays
// valid after the handler returns.
struct NMTTDISPINFO {
    NMHDR hdr;
    std::string text;
};

// A handler reaches the whole notification from its header.
static_assert(std::is_standard_layout_v<NMTOOLBAR> && std::is_standard_layout_v<NMTTDISPINFO>);

} // namespace ovra
