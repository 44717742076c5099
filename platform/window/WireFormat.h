#pragma once
// The frames that carry a send between processes: a request (the message, and for WM_COPYDATA its bytes) and
// the reply (how the send ended and the handler's answer). A sender that waits long for its answer may also send
// a ping on the same connection: the target window's thread answers it with a pong whenever it serves its
// sends, which shows that the thread is alive though its handler has not returned yet. Both ends are on one
// machine, so numbers travel in the machine's own byte order.

#include "platform/window/WindowTypes.h"

#include <cstddef>
#include <optional>
#include <string>

namespace ovra::detail {

struct WireRequest {
    HWND target = 0;
    UINT msg = 0;
    bool productOnly = false;
    bool copyData = false; // lParam pointed at a COPYDATASTRUCT; its number and bytes travel instead
    bool text = false;     // lParam pointed at a NUL-terminated text; its bytes travel instead
    bool ping = false;     // no message: asks the target window's thread for a pong
    uint64_t wParam = 0;
    int64_t lParam = 0;
    uint64_t dataNumber = 0;
    std::string data;
};

struct WireReply {
    SendStatus status = SendStatus::NoWindow;
    int64_t result = 0;
    bool pong = false; // the answer to a ping, not to the message
};

inline constexpr size_t kReplySize = 16;
// A larger frame is refused as malformed, so a hostile peer cannot make a process allocate without bound.
inline constexpr size_t kMaxCopyData = 64u << 20;

[[nodiscard]] std::string EncodeRequest(const WireRequest& request);
// Takes one complete request off the front of `buffer`; nullopt while it is incomplete. Throws WindowError on
// a malformed frame. Consumed bytes are wiped, since a request may carry a secret.
[[nodiscard]] std::optional<WireRequest> TakeRequest(std::string& buffer);

// Overwrites bytes that held a secret, in a way the compiler keeps.
void WipeBytes(std::string& bytes);

[[nodiscard]] std::string EncodeReply(const WireReply& reply);
// Throws WindowError when the bytes are no reply.
[[nodiscard]] WireReply DecodeReply(const char* bytes);

} // namespace ovra::detail
