#pragma once
// The basic types of the window layer: handles, message parameters, the copy-data block and send results.

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace ovra {

// A window handle: a 32-bit number unique on the machine root; 0 is no window.
using HWND = uint32_t;
using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

inline constexpr UINT WM_ACTIVATE = 0x0006;
// The window was shown (wParam 1) or hidden (wParam 0) by ShowWindow.
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
// A setting changed: lParam points at a NUL-terminated text naming what changed, or is 0. The receiver gets
// its own copy of the text (also from another process), valid during the call.
inline constexpr UINT WM_SETTINGCHANGE = 0x001A;
inline constexpr UINT WM_COPYDATA = 0x004A;
// A control tells its parent of an event: lParam points at an NMHDR, mostly the head of a larger record of
// the notification code. The record lives in the sender's memory, so the message stays inside one process.
inline constexpr UINT WM_NOTIFY = 0x004E;
// A menu item, accelerator or control command: the low word of wParam is the command id, the high word the
// notification code (0 from a menu); lParam is the sending control's window or 0.
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr WPARAM WA_ACTIVE = 1;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;

// The head of every WM_NOTIFY record.
struct NMHDR {
    HWND hwndFrom = 0;
    uintptr_t idFrom = 0;
    UINT code = 0;
};

[[nodiscard]] constexpr uint16_t LOWORD(uintptr_t value) {
    return static_cast<uint16_t>(value & 0xFFFF);
}
[[nodiscard]] constexpr uint16_t HIWORD(uintptr_t value) {
    return static_cast<uint16_t>((value >> 16) & 0xFFFF);
}
[[nodiscard]] constexpr WPARAM MAKEWPARAM(uint16_t low, uint16_t high) {
    return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16);
}

// The data block of WM_COPYDATA; the message's LPARAM points at it. The receiver gets its own copy of the
// bytes, valid during the call only.
struct COPYDATASTRUCT {
    uintptr_t dwData = 0;
    uint32_t cbData = 0;
    const void* lpData = nullptr;
};

// A window's message handler. It runs on the thread that created the window. Exceptions never leave it: the
// layer catches them and answers 0.
using WindowProc = std::function<LRESULT(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)>;

enum class SendStatus {
    Delivered, // the handler ran; Result holds its answer
    NoWindow,  // no such window (never was, or destroyed)
    PeerGone,  // the owning process or thread is gone, or died during the call
    TimedOut,  // the owning process stopped taking data (a full socket buffer) or the window's thread stopped
               // serving; the message may still be handled later
    Refused,   // the receiver is not allowed to get this message (see SendFlags::ProductOnly), or the message
               // cannot leave its process (WM_NOTIFY) or came from another process with a number for a pointer
};

struct SendResult {
    SendStatus status = SendStatus::NoWindow;
    LRESULT result = 0;
    [[nodiscard]] bool Delivered() const { return status == SendStatus::Delivered; }
};

enum class SendFlags : uint32_t {
    None = 0,
    // The message carries a secret: it goes only to windows created by the product's own processes of the same
    // user, proved by the window table and the socket peer's credentials; other windows are refused.
    ProductOnly = 1,
};

// A failure of the window layer itself (the run folder, the socket, the window table), naming what failed.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[nodiscard]] const char* SendStatusName(SendStatus status);

} // namespace ovra
