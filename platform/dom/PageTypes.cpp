/*
 * Turns the page model's operation and event enums into the names a script would use, tells which
 * events bubble, and renders an attribute value as the text a script sees.
 */
#include "platform/dom/PageTypes.h"

namespace ovra {

const char* PageOperationName(PageOperation operation) {
    switch (operation) {
    case PageOperation::TagName:
        return "tagName";
    case PageOperation::ParentElement:
        return "parentElement";
    case PageOperation::OuterHtml:
        return "outerHTML";
    case PageOperation::InnerHtml:
        return "innerHTML";
    case PageOperation::GetAttribute:
        return "getAttribute";
    case PageOperation::SetAttribute:
        return "setAttribute";
    case PageOperation::Style:
        return "style";
    case PageOperation::Checked:
        return "checked";
    case PageOperation::SelectedIndex:
        return "selectedIndex";
    case PageOperation::Item:
        return "item";
    case PageOperation::Advise:
        return "Advise";
    case PageOperation::EnclosingForm:
        return "enclosingForm";
    }
    // Reached only for a value that is none of the enumerators, such as one cast from an
    // out-of-range integer, or for an enumerator added without a case here.
    return "?";
}

const char* PageEventName(PageEventType type) {
    switch (type) {
    case PageEventType::Focus:
        return "focus";
    case PageEventType::Blur:
        return "blur";
    case PageEventType::KeyUp:
        return "keyup";
    case PageEventType::Cut:
        return "cut";
    case PageEventType::Paste:
        return "paste";
    case PageEventType::Drop:
        return "drop";
    case PageEventType::Submit:
        return "submit";
    case PageEventType::ContextMenu:
        return "contextmenu";
    case PageEventType::Click:
        return "click";
    }
    return "?";
}

bool EventBubbles(PageEventType type) {
    return type != PageEventType::Focus && type != PageEventType::Blur;
}

// Only the Text kind carries its stored text; an Element value reads as "[object]" whichever
// element it holds.
std::string AttributeValue::AsText() const {
    switch (kind) {
    case Kind::Null:
        return {};
    case Kind::Text:
        return text;
    case Kind::Boolean:
        // Capitalised, so a checked box reads "True", never "true".
        return flag ? "True" : "False";
    case Kind::Element:
        return "[object]";
    }
    return {};
}

} // namespace ovra
