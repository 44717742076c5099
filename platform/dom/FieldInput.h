#pragma once
// Page fields as the user meets them: found by name, which take text, and a text dropped onto one, with its
// events in a browser's order. Shared by the page driver and the browser window's drop target.

#include <stdexcept>
#include <string_view>

namespace ovra {

class Document;
class Element;

// The element of the document (frames not included) whose name or id is `name`: the fields (form controls)
// in page order, then the other elements in page order; the first of them, or the one after `occurrence`
// others; null when there is none.
[[nodiscard]] Element* FindNamedElement(const Document& document, std::string_view name, int occurrence = 0);

// True for a text area and an input field that shows text (not a box, button, hidden or file field).
[[nodiscard]] bool TakesText(const Element& element);

// True for a checkbox, a radio button and a button: what a user's click acts on.
[[nodiscard]] bool TakesClick(const Element& element);

// The error for a user action that the element cannot take, naming the action and the element.
[[nodiscard]] std::invalid_argument Refused(std::string_view action, const Element& element);

// The user drops `text` (Windows-1252) onto the field: the drop event (carrying the text) first, then the
// text is added at the end of the value as the user's change. The field's page stays alive for the action,
// even when a handler loads another page. Throws Refused for a field that takes no text.
void DropTextOnField(Element& field, std::string_view text);

} // namespace ovra
