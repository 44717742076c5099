#pragma once
// What a message's lParam is: a plain number, or a pointer into the sender's memory. Only the kinds that the
// layer copies (a copy-data block, a text) can reach another process; the receiver then points the handler at
// its own copy. A pointer-sized number from another process never reaches a handler as a pointer.

#include "platform/window/WireFormat.h"

namespace ovra::detail {

enum class ParamKind {
    Number,       // a plain number, sent as it is
    CopyData,     // a COPYDATASTRUCT: its number and bytes travel, the receiver gets its own block
    Text,         // a NUL-terminated text: its bytes travel, the receiver gets its own copy
    SenderRecord, // a record in the sender's memory (WM_NOTIFY): it never leaves its process
};

[[nodiscard]] ParamKind LParamKind(UINT msg);

// True when a request that came from another process may reach a handler: its lParam is a number where the
// message takes one, and where the message takes a pointer the request carries the data the pointer is to
// point at (or lParam is 0, no pointer). A request with the data of another kind of message is refused too.
[[nodiscard]] bool MayComeFromAnotherProcess(const WireRequest& request);

} // namespace ovra::detail
