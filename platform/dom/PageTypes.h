#pragma once
// Small shared vocabulary of the page model: who changed a page, which operation failed, which event fired.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace ovra {

class Element;

// Who made a change. Only the add-on's changes are logged, so that a live page mirrored by this model can
// replay them; the user's (the driver's) and the mirror's own updates are not.
enum class ChangeSource { User, AddOn, Mirror };

// Whether the user can see an element, as a browser engine that rendered the page reports it; Unknown where
// no report was made (a parsed page, or an element the engine does not report on).
enum class RenderedVisibility : std::uint8_t { Unknown, Shown, Hidden };

// The element operations a test can make fail (PageDriver::InjectFault).
enum class PageOperation {
    TagName,
    ParentElement,
    OuterHtml,
    InnerHtml,
    GetAttribute,
    SetAttribute,
    Style,
    Checked,
    SelectedIndex,
    Item,
    Advise,
    EnclosingForm,
};
[[nodiscard]] const char* PageOperationName(PageOperation operation);

// The element events the page delivers to connected sinks.
enum class PageEventType { Focus, Blur, KeyUp, Cut, Paste, Drop, Submit, ContextMenu, Click };
[[nodiscard]] const char* PageEventName(PageEventType type);
// Focus and blur stay on their element; every other event bubbles up through the ancestors.
[[nodiscard]] bool EventBubbles(PageEventType type);

// What getAttribute answers: nothing, a text, a Boolean ("checked"), or an element (a form's "action" that
// a field named "action" hides).
struct AttributeValue {
    enum class Kind { Null, Text, Boolean, Element };
    Kind kind = Kind::Null;
    std::string text;
    bool flag = false;
    Element* element = nullptr;

    static AttributeValue Null() { return {}; }
    static AttributeValue Text(std::string value) { return {Kind::Text, std::move(value), false, nullptr}; }
    static AttributeValue Boolean(bool value) { return {Kind::Boolean, {}, value, nullptr}; }
    static AttributeValue Object(Element* value) { return {Kind::Element, {}, false, value}; }
    bool IsNull() const { return kind == Kind::Null; }
    // The text a script or the add-on sees: "True"/"False", "[object]", or the text; empty for null.
    [[nodiscard]] std::string AsText() const;
};

// One change the add-on made to a page: the element's position in the document's `all` collection
// (kNoElement for the document itself), the property and its new value, and the live page's id of the
// element when the document mirrors a live page (0 otherwise), by which the change is pushed back.
struct PageChange {
    static constexpr std::size_t kNoElement = static_cast<std::size_t>(-1);
    std::size_t elementIndex = kNoElement;
    std::string property; // "value", "checked", "selectedIndex", "style.backgroundColor", "style.color",
                          // "attribute.NAME", "title", "write"
    std::string value;
    std::uint32_t nodeId = 0;
};

} // namespace ovra
