#include "platform/dom/FieldInput.h"

#include "platform/dom/Document.h"
#include "platform/dom/PageEvents.h"

#include <string>

namespace ovra {

Element* FindNamedElement(const Document& document, std::string_view name, int occurrence) {
    for (Element* e : document.All()) {
        const std::string* key = e->FindAttribute("name");
        if (!key)
            key = e->FindAttribute("id");
        if (key && *key == name && occurrence-- == 0)
            return e;
    }
    return nullptr;
}

bool TakesText(const Element& e) {
    if (e.Tag() == "textarea")
        return true;
    if (e.Tag() != "input")
        return false;
    const std::string type = e.Type();
    return type != "checkbox" && type != "radio" && type != "hidden" && type != "submit" && type != "button" &&
           type != "reset" && type != "image" && type != "file";
}

bool TakesClick(const Element& e) {
    const std::string type = e.Type();
    if (e.Tag() == "input")
        return type == "checkbox" || type == "radio" || type == "submit" || type == "button" || type == "image";
    return e.Tag() == "button";
}

std::invalid_argument Refused(std::string_view action, const Element& element) {
    return std::invalid_argument(std::string(action) + " is not possible on element " + element.TagName() + " #" +
                                 std::to_string(element.Index()));
}

void DropTextOnField(Element& field, std::string_view text) {
    const auto page = field.OwnerDocument().shared_from_this();
    if (!TakesText(field))
        throw Refused("drop", field);
    FireEvent(field, PageEventType::Drop, std::string(text));
    field.SetValue(field.Value() + std::string(text), ChangeSource::User);
}

} // namespace ovra
