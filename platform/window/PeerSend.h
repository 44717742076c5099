#pragma once
// The sending side of a send to a window of another process: the connection to its socket, the check of the
// peer's credentials, writing the request without hanging on a stalled peer, and waiting for the reply as long
// as the peer's window thread shows life.

#include "platform/window/WindowTable.h"
#include "platform/window/WireFormat.h"

#include <chrono>

namespace ovra::detail {

// Sends `request` to the process that owns `row` under the machine root `root`, serving the calling thread's
// own sends while it waits. Refused when the socket is not served by the row's process of the same user, or
// when the request is ProductOnly and the row is no product window of this user. TimedOut when the peer took
// no bytes, or its window thread showed no sign of life, for `stallTimeout` (SendMessage in Window.h).
[[nodiscard]] SendResult SendToProcess(const std::string& root, const WindowRow& row, WireRequest& request,
                                       std::chrono::milliseconds stallTimeout);

} // namespace ovra::detail
