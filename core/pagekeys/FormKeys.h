#pragma once
// The page-key routines that read page elements: the form that holds an element and the action of a form.
// Errors of the page pass to the caller as ComError.

#include "platform/com/ComPtr.h"
#include "platform/dom/HtmlInterfaces.h"

#include <string>

namespace ovra {

// The nearest form element that holds `element`, the element itself first; none when the element has no
// parent (the topmost element is never taken).
[[nodiscard]] ComPtr<IHTMLElement> FindParentForm(IHTMLElement* element);

// The form's action attribute, lower-cased and trimmed; when a field named "action" hides it, the action
// written in the form's opening tag, in the case of the markup.
[[nodiscard]] std::string GetFormAction(IHTMLElement* form);

} // namespace ovra
