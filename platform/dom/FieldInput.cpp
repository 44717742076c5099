#include "platform/dom/FieldInput.h"

#include "platform/dom/Document.h"
#include "platform/dom/PageEvents.h"

#include <string>

namespace ovra {

Element* FindNamedElement(const Document& document, std::string_view name, int occurrence) {
    const auto answers = [name](const Element& e) {
        const std::string* own = e.FindAttribute("name");
        const std::string* id = e.FindAttribute("id");
        return (own && *own == name) || (id && *id == name);
    };
    // A page often gives a box around a field the field's own word ("login" for the box of the login field):
    // the user means the field, so the fields answer first and other elements only after them.
    for (const bool fields : {true, false})
        for (Element* e : document.All())
            if (e->IsFormControl() == fields && answers(*e) && occurrence-- == 0)
                return e;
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
