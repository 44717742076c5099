#include "platform/dom/PageEvents.h"

#include "platform/dom/Document.h"
#include "platform/dom/PageNode.h"
#include "platform/dom/Window.h"

#include <algorithm>

namespace ovra {

void FireEvent(Element& target, PageEventType type, std::optional<std::string> dataText) {
    // A handler may load another page into the window: the delivery goes on over the page it began on.
    const std::shared_ptr<Document> page = target.OwnerDocument().shared_from_this();
    Window* window = page->ParentWindow();
    PageEvent event{type, &target, std::move(dataText)};
    const PageEvent* previous = window ? window->m_event : nullptr;
    if (window)
        window->m_event = &event;
    for (Element* current = &target; current; current = EventBubbles(type) ? current->Parent() : nullptr) {
        // A handler may disconnect listeners: call only those still connected.
        const std::vector<PageEventListener*> listeners = current->Listeners();
        for (PageEventListener* listener : listeners) {
            const auto& live = current->Listeners();
            if (std::find(live.begin(), live.end(), listener) == live.end())
                continue;
            try {
                listener->OnPageEvent(event, *current);
            } catch (...) {
                // A failing handler does not stop the page, as in a browser.
            }
        }
    }
    if (window)
        window->m_event = previous;
}

} // namespace ovra
