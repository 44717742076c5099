#pragma once
// Element events: the event object a window holds while an event is delivered, the listener that connected
// sinks implement, and the delivery itself (target first, then the ancestors for bubbling events).

#include "platform/dom/PageTypes.h"

#include <optional>
#include <string>

namespace ovra {

class Element;

// The window's `event` while a handler runs.
struct PageEvent {
    PageEventType type = PageEventType::Click;
    Element* srcElement = nullptr;
    // The dragged data of a drop, in the format "Text"; absent for every other event.
    std::optional<std::string> dataText;
};

class PageEventListener {
public:
    virtual ~PageEventListener() = default;
    // `current` is the element the listener is connected to; the event's srcElement may be a descendant.
    virtual void OnPageEvent(const PageEvent& event, Element& current) = 0;
};

// Delivers an event the way the browser does: the window's `event` is set for the time of the delivery,
// each connected listener of the target (and of its ancestors when the event bubbles) is called in turn.
// A listener's error is the listener's own affair: the page goes on, as a browser ignores script errors.
void FireEvent(Element& target, PageEventType type, std::optional<std::string> dataText = std::nullopt);

} // namespace ovra
