#include "core/pagekeys/FormKeys.h"

#include "core/PageKeys.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/text/AnsiText.h"

namespace ovra {

namespace {

ComPtr<IHTMLElement> ParentOf(IHTMLElement* element) {
    ComPtr<IHTMLElement> parent;
    CheckPageCall(element->get_parentElement(parent.Put()), "parentElement");
    return parent;
}

} // namespace

ComPtr<IHTMLElement> FindParentForm(IHTMLElement* element) {
    if (!element)
        return {};
    ComPtr<IHTMLElement> current(element);
    for (ComPtr<IHTMLElement> parent = ParentOf(current.Get()); parent; parent = ParentOf(current.Get())) {
        std::string tag;
        CheckPageCall(current->get_tagName(&tag), "tagName");
        if (AnsiLowerCase(tag) == "form")
            return current;
        current = parent;
    }
    return {};
}

std::string GetFormAction(IHTMLElement* form) {
    Variant attribute;
    CheckPageCall(form->getAttribute("action", 0, &attribute), "getAttribute(action)");
    std::string action = attribute.IsNull() ? std::string{} : AnsiLowerCase(attribute.ToText());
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
