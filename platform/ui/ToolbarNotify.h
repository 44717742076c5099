#pragma once
// The notifications (WM_NOTIFY) that a toolbar control and its tool tips send their parent window: a
// drop-down arrow pressed, and a tool tip's text asked for. Each record starts with the window layer's NMHDR.

#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace ovra {

inline constexpr UINT TBN_DROPDOWN = static_cast<UINT>(-710);
inline constexpr UINT TTN_GETDISPINFOA = static_cast<UINT>(-520);
inline constexpr UINT TTN_GETDISPINFOW = static_cast<UINT>(-530);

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
