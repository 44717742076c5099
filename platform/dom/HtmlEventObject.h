#pragma once
// The event object of one element event (internal to the page model's object layer).

#include "platform/com/ComPtr.h"

namespace ovra {

struct PageEvent;

// IHTMLEventObj and IHTMLEventObj2 of `event`, as the window's `event` and as the argument of events.
[[nodiscard]] ComPtr<IUnknown> EventObject(const PageEvent& event);

} // namespace ovra
