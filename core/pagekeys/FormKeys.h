#pragma once
// The page-key routines that read page elements: the form that holds an element and the action of a form.
// Errors of the page pass to the caller as ComError.

#include "platform/com/ComPtr.h"
#include "platform/dom/HtmlInterfaces.h"

#include <string>
#include <string_view>

namespace ovra {

// The nearest form element that holds `element`, the element itself first; none when the element has no
// parent (the topmost element is never taken).
[[nodiscard]] ComPtr<IHTMLElement> FindParentForm(IHTMLElement* element);

// The form's action attribute, lower-cased and trimmed; when a field named "action" hides it, the action
// written in the form's opening tag, in the case of the markup.
[[nodiscard]] std::string GetFormAction(IHTMLElement* form);

// The key of a form in the quick-form files: TrimURL of the address of the document that holds it, "|",
// and its action.
[[nodiscard]] std::string MakeFormKey(std::string_view documentAddress, IHTMLElement* form);

// The key of a field: its "name" attribute as text (empty when it has none), ANSI lower-cased.
[[nodiscard]] std::string MakeFieldKey(IHTMLElement* field);

} // namespace ovra
