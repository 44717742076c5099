#pragma once
// Windows: creation, lookup across processes and synchronous messages (the platform's window functions).
//
// A window belongs to the thread that created it. SendMessage calls the handler directly on that thread,
// queues the call to it from another thread of the process, and goes over the owning process's socket in
// <root>/run/ from another process; the sender waits in every case. While it waits, a thread still serves
// sends addressed to its own windows, so two windows that message each other while handling do not deadlock.
// A thread serves sends only while it waits in a send, pumps (MessageLoop.h) or runs Qt's event loop with
// the pump attached (platform/window/qt).

#include "platform/window/WindowTypes.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

// Marks this process as one of the product's own: only windows of such processes receive ProductOnly sends.
// Set it before creating windows; it is recorded with each window.
void SetProductProcess(bool isProduct);
[[nodiscard]] bool IsProductProcess();

// Creates a window owned by the calling thread and enters it into the machine's window table. A parent of 0
// makes a top-level window. The class name must not be empty and must not hold "|" or a control character.
// Throws WindowError when the run folder, the socket or the table cannot be set up.
[[nodiscard]] HWND CreateWindow(std::string_view className, std::string_view caption, WindowProc proc, HWND parent = 0);
// Removes a window of this process, its child windows first; false when it is not one. Sends already queued
// to it answer NoWindow.
bool DestroyWindow(HWND wnd);
// The parent window; 0 for a top-level window or no window.
[[nodiscard]] HWND GetParent(HWND wnd);
// The live child windows of a window (direct children only), in the order they were created.
[[nodiscard]] std::vector<HWND> GetChildWindows(HWND wnd);

// Subclassing: puts `proc` in place of the window's procedure and returns the one it replaces, which the new
// procedure passes the messages it does not take on to (CallWindowProc). Only the thread that owns the
// window may do so; for any other window nothing changes and an empty procedure is returned.
[[nodiscard]] WindowProc SetWindowProc(HWND wnd, WindowProc proc);
// Calls a procedure kept from SetWindowProc; 0 when it is empty.
LRESULT CallWindowProc(const WindowProc& proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Shows (SW_SHOW, SW_SHOWNORMAL) or hides (SW_HIDE) a window of this process; a change of state is sent to
// the window as WM_SHOWWINDOW. Windows are created hidden. Returns whether it was shown before.
bool ShowWindow(HWND wnd, int command);
// True when the window of this process and every parent of it are shown.
[[nodiscard]] bool IsWindowVisible(HWND wnd);

// True while the window exists and its owning process is alive, in any process of the machine root.
[[nodiscard]] bool IsWindow(HWND wnd);
// The first live top-level window of that class (class names match without case, as the platform's do),
// optionally also by caption (exact).
[[nodiscard]] HWND FindWindow(std::string_view className, std::optional<std::string_view> caption = std::nullopt);
[[nodiscard]] std::string GetClassName(HWND wnd);
[[nodiscard]] std::string GetWindowText(HWND wnd);
[[nodiscard]] bool SetWindowText(HWND wnd, std::string_view caption);

// Sends a message and waits for the handler's answer. For WM_COPYDATA, lParam points at a COPYDATASTRUCT whose
// bytes are copied for the receiver; for WM_SETTINGCHANGE it points at a text, copied the same way (never
// handed on as a pointer); WM_NOTIFY to a window of another process is Refused; other parameters cross a
// process boundary as plain numbers. A receiver takes from another process only what such a send makes: a
// pointer-sized number where a pointer belongs, without its data, is Refused and reaches no handler.
// Never hangs on another process: one that dies during the call answers PeerGone; one that stops reading its
// socket answers TimedOut once no byte could be written for the stall timeout; one whose window thread shows no
// sign of life for the stall timeout answers TimedOut, and the message is still handled when that thread serves
// again. A thread that serves its sends shows life (the layer asks it), also while its handler waits in a send
// of its own or in a dialog, so a slow handler of a live window is waited for; only a thread that serves nothing
// (stopped, deadlocked, or in one computation that long) is given up, and then further sends to it answer
// TimedOut at once (still handled, in order, once it serves) until it has served. A send to another thread of
// this process waits for the answer however long it takes: its parameters may point into the sender's memory,
// which must outlive the handler.
[[nodiscard]] SendResult SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                     SendFlags flags = SendFlags::None);

// Asks the window's owner to bring it to the front (WM_ACTIVATE with WA_ACTIVE); false when it is no window.
bool SetForegroundWindow(HWND wnd);

// How long a send waits for another process that takes no bytes or whose window thread serves nothing before
// giving up with TimedOut (default 5 seconds). A live thread answers the layer's question in milliseconds even
// while a handler of it waits, and no handler of the product computes for seconds without serving (a
// notification reloads a profile or one site's forms), so only a peer that is stopped or hung reaches the limit;
// that peer costs a sender one such wait.
void SetSendStallTimeout(std::chrono::milliseconds timeout);

} // namespace ovra
