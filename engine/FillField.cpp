/*
 * Writes one profile value into one page element, according to the element's kind. A checkbox is
 * ticked or cleared from a true/false reading of the value. For a radio button, the group member
 * whose value contains the text is checked. For a list, the option whose text contains the value
 * is selected. Any other element gets the value as its value attribute. When the caller passes no
 * value, it is read from the current thread's profile. After a successful write, the element or
 * the ticked radio member gets the given background and a contrasting text colour. Every page
 * error becomes false.
 */
#include "engine/FillField.h"

#include "core/ColorRoutines.h"
#include "core/FormatSettings.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"
#include "engine/QuickFormsStore.h"
#include "platform/com/ComPtr.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/text/AnsiText.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace ovra {

namespace {

std::string AttributeText(IHTMLElement* element, const std::string& name) {
    Variant value;
    CheckPageCall(element->getAttribute(name, 0, &value), "getAttribute(" + name + ")");
    return value.ToText();
}

// True for a number other than zero (decimal separator ".") or the word True in any letter case.
bool ReadsTrue(const std::string& value) {
    // For example, " 1" and "-0.5" read true, while "0" and "0.0" read false. "yes" reads false
    // because 'y' fails the character filter before any conversion.
    const std::string text = Trim(value);
    if (AnsiLowerCase(text) == "true")
        return true;
    if (text.empty() || text.find_first_not_of("+-.0123456789eE") != std::string::npos)
        return false;
    double number = 0;
    return TryStrToFloat(text, number) && number != 0.0;
}

// Accepts one leading '+', which from_chars alone would refuse, and nothing else around the
// digits. So "+" alone fails as empty, and "12a" fails on its trailing letter.
std::optional<int> WholeNumber(std::string_view text) {
    int number = 0;
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return number;
}

// The member of the element's radio group, fetched from the form by name, whose value holds `value`.
ComPtr<IHTMLElement> TickRadio(IUnknown* form, IHTMLElement* element, const std::string& value) {
    if (!form)
        throw std::runtime_error("a radio button without its form cannot be set");
    ComPtr<IHTMLFormElement> formElement = ComPtr<IUnknown>(form).As<IHTMLFormElement>();
    if (!formElement)
        throw std::runtime_error("the radio button's form answers no form interface");
    const std::string name = AttributeText(element, "name");
    const std::string wanted = AnsiLowerCase(value);
    // Members are fetched by index until the form answers none. A group without a match therefore
    // returns an empty pointer, which FillField reports as false.
    for (int32_t i = 0;; ++i) {
        ComPtr<IHTMLElement> member;
        CheckPageCall(formElement->item(name, i, member.Put()), "form.item");
        if (!member)
            return {};
        // Matching is case-insensitive containment, so the first member whose value holds the
        // wanted text is ticked, even when a later one matches exactly.
        if (AnsiLowerCase(AttributeText(member.Get(), "value")).find(wanted) == std::string::npos)
            continue;
        ComPtr<IHTMLInputElement> input = member.As<IHTMLInputElement>();
        if (!input)
            throw std::runtime_error("a radio button answers no input interface");
        CheckPageCall(input->put_checked(true), "checked");
        return member;
    }
}

void ChooseOption(IHTMLElement* element, std::string_view key, const std::string& value) {
    ComPtr<IHTMLSelectElement> list = ComPtr<IHTMLElement>(element).As<IHTMLSelectElement>();
    if (!list)
        throw std::runtime_error("a selection list answers no list interface");
    int32_t count = 0;
    CheckPageCall(list->get_length(&count), "length");
    const std::string wanted = Trim(AnsiLowerCase(value));
    // An empty text would be contained in every option, so the text search is skipped and only the
    // number rule applies.
    if (!wanted.empty()) {
        for (int32_t i = 0; i < count; ++i) {
            ComPtr<IHTMLOptionElement> option;
            CheckPageCall(list->item(i, option.Put()), "options.item");
            std::string text;
            if (option)
                CheckPageCall(option->get_text(&text), "option.text");
            if (Trim(AnsiLowerCase(text)).find(wanted) != std::string::npos) {
                CheckPageCall(list->put_selectedIndex(i), "selectedIndex");
                return;
            }
        }
    }
    const std::optional<int> number = WholeNumber(value);
    if (!number)
        return;
    std::optional<int> index;
    // A list of 32 or 13 entries starts with one extra entry, so day or month n maps to index n; a
    // list of 31 or 12 maps n to n-1. For example, BirthMonth 3 selects index 3 in a 13-entry list
    // and index 2 in a 12-entry list. Other keys and sizes select nothing here.
    if (key == "BirthDay" && (count == 31 || count == 32))
        index = *number + (count - 32);
    else if ((key == "BirthMonth" || key == "CardExpiresMonth") && (count == 12 || count == 13))
        index = *number + (count - 13);
    // A day or month beyond the list leaves the selection as it is.
    if (index && *index >= 0 && *index < count)
        CheckPageCall(list->put_selectedIndex(*index), "selectedIndex");
}

void Colour(IHTMLElement* element, std::string_view color) {
    ComPtr<IHTMLStyle> style;
    CheckPageCall(element->get_style(style.Put()), "style");
    if (!style)
        throw std::runtime_error("the field has no style");
    // The text colour is derived from the background so the filled value stays readable.
    const std::string text = ColorToHtml(ContrastColor(HtmlToColor(color)));
    CheckPageCall(style->put_backgroundColor(std::string(color)), "style.backgroundColor");
    CheckPageCall(style->put_color(text), "style.color");
}

} // namespace

bool FillField(IUnknown* form, IHTMLElement* element, std::string_view key, std::string value,
               std::string_view color) noexcept {
    try {
        // Nothing can be looked up or written when both key and value are empty, so the element is
        // left untouched.
        if (key.empty() && value.empty())
            return false;
        if (!element)
            return false;
        if (value.empty()) {
            const TProfile* profile = ThreadProfile();
            if (!profile)
                return false;
            // Without a thread profile there is nothing to fill, and the element is left
            // unchanged.
            value = profile->Getvalue(key, 0);
        }
        const std::string type = AnsiLowerCase(AttributeText(element, "type"));
        std::string tag;
        CheckPageCall(element->get_tagName(&tag), "tagName");
        ComPtr<IHTMLElement> target(element);
        if (type == "checkbox") {
            ComPtr<IHTMLInputElement> box = target.As<IHTMLInputElement>();
            if (!box)
                return false;
            CheckPageCall(box->put_checked(ReadsTrue(value)), "checked");
        } else if (type == "radio") {
            target = TickRadio(form, element, value);
            if (!target)
                return false;
        } else if (AnsiLowerCase(tag) == "select") {
            ChooseOption(element, key, value);
        } else {
            // A value equal to kEmptyValue is written as empty text; any other value is written as
            // it stands.
            CheckPageCall(element->setAttribute("value", Variant(value == kEmptyValue ? std::string{} : value), 0),
                          "setAttribute(value)");
        }
        // For a radio button, target is the ticked member rather than the element passed in, so
        // the colour goes to the member that changed.
        Colour(target.Get(), color);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace ovra
