/*
 * Reads page elements through their COM interfaces to build the keys quick forms are stored under.
 * A form's key joins the trimmed document address and the form's action, and a field's key is its
 * lower-cased name. Each page call passes through CheckPageCall, which turns a failing result into
 * an error.
 */
#include "core/pagekeys/FormKeys.h"

#include "core/PageKeys.h"
#include "platform/com/ComError.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/text/AnsiText.h"

namespace ovra {

ComPtr<IHTMLElement> FindParentForm(IHTMLElement* element) {
    // A null element gives an empty pointer. An element without the ancestry interface throws
    // ComError with E_NOINTERFACE.
    if (!element)
        return {};
    // The page answers from its structure: climbing the ancestors here would cost a call per level.
    const ComPtr<IHTMLElementFormAncestor> ancestry = ComPtr<IHTMLElement>(element).As<IHTMLElementFormAncestor>();
    if (!ancestry)
        throw ComError(E_NOINTERFACE, "FindParentForm: the page element answers no form ancestry");
    ComPtr<IHTMLElement> form;
    CheckPageCall(ancestry->get_enclosingForm(form.Put()), "enclosingForm");
    return form;
}

std::string GetFormAction(IHTMLElement* form) {
    Variant attribute;
    CheckPageCall(form->getAttribute("action", 0, &attribute), "getAttribute(action)");
    std::string action = attribute.IsNull() ? std::string{} : AnsiLowerCase(attribute.ToText());
    // An action that reads as "[object]" is taken from the form's opening tag in its outer HTML
    // instead.
    if (action == "[object]") {
        std::string outer;
        CheckPageCall(form->get_outerHTML(&outer), "outerHTML");
        action = ActionFromTagText(FirstTagText(outer));
    }
    return Trim(action);
}

std::string MakeFormKey(std::string_view documentAddress, IHTMLElement* form) {
    return TrimURL(documentAddress) + "|" + GetFormAction(form);
}

std::string MakeFieldKey(IHTMLElement* field) {
    Variant name;
    CheckPageCall(field->getAttribute("name", 0, &name), "getAttribute(name)");
    return AnsiLowerCase(name.ToText());
}

} // namespace ovra
