/*
 * Carries out user actions on page elements, raising their page events through FireEvent and
 * noting which field holds the focus and how often each form was submitted. Before running any
 * handler, each action keeps the element's page alive with KeepPage, so the element reference
 * stays valid even when a handler loads another page. The focus is a raw pointer paired with a
 * weak pointer to its page, and Focused returns null once that page is gone. Reset clears the
 * focus and the submit counts for a new page.
 */
#include "platform/dom/UserActions.h"

#include "platform/dom/Document.h"
#include "platform/dom/FieldInput.h"
#include "platform/dom/PageEvents.h"
#include "platform/dom/PageNode.h"

#include <stdexcept>

namespace ovra {

namespace {

// Keeps the page of an element alive for one user action: a handler of its events may load another page
// into the window, and the action ends on the page it began on.
std::shared_ptr<Document> KeepPage(const Element& element) {
    // The returned owner is held in a local by each caller until the action returns.
    return element.OwnerDocument().shared_from_this();
}

} // namespace

void UserActions::Reset() {
    m_focused = nullptr;
    m_focusedPage.reset();
    m_submits.clear();
}

void UserActions::Focus(Element& field) {
    // The page is held before the blur handler of the previous field runs.
    const auto page = KeepPage(field);
    if (!field.IsFocusable())
        throw Refused("focus", field);
    // Focusing the field that already has the focus raises neither blur nor focus.
    if (Focused() == &field)
        return;
    Blur();
    m_focused = &field;
    m_focusedPage = page;
    FireEvent(field, PageEventType::Focus);
}

void UserActions::FocusMoved(Element* field) {
    m_focused = field;
    m_focusedPage = field ? KeepPage(*field) : std::shared_ptr<Document>();
}

void UserActions::Blur() {
    Element* old = Focused();
    // The focus is cleared before the event is raised, so a blur handler sees no focused field.
    m_focused = nullptr;
    if (old)
        FireEvent(*old, PageEventType::Blur);
}

Element& UserActions::RequireFocused() const {
    if (!Focused())
        throw std::invalid_argument("no field has the focus");
    return *m_focused;
}

void UserActions::Type(std::string_view text) {
    Element& field = RequireFocused();
    const auto page = KeepPage(field);
    if (!TakesText(field))
        throw Refused("typing", field);
    for (char c : text) {
        // One character at a time with a keyup after each. Typing "ab" into "x" gives "xa", keyup,
        // then "xab", keyup. A handler that changes the value changes what the next character is
        // appended to.
        field.SetValue(field.Value() + c, ChangeSource::User);
        FireEvent(field, PageEventType::KeyUp);
    }
}

std::string UserActions::Cut() {
    Element& field = RequireFocused();
    const auto page = KeepPage(field);
    if (!TakesText(field))
        throw Refused("cut", field);
    // The event comes before the value is read, so a handler's change to the value is what gets
    // cut.
    FireEvent(field, PageEventType::Cut);
    std::string text = field.Value();
    field.SetValue({}, ChangeSource::User);
    return text;
}

void UserActions::Paste(std::string_view text) {
    Element& field = RequireFocused();
    const auto page = KeepPage(field);
    if (!TakesText(field))
        throw Refused("paste", field);
    FireEvent(field, PageEventType::Paste);
    // The pasted text goes at the end, after the paste handler has run.
    field.SetValue(field.Value() + std::string(text), ChangeSource::User);
}

void UserActions::DropText(Element& field, std::string_view text) {
    DropTextOnField(field, text);
}

void UserActions::Click(Element& element) {
    const auto page = KeepPage(element);
    // The type is read before any handler runs, so a handler that changes it does not change what
    // this click does.
    const std::string type = element.Type();
    if (!TakesClick(element))
        throw Refused("click", element);
    Focus(element);
    // A checkbox toggles, while a radio button is only ever set checked.
    if (type == "checkbox")
        element.SetChecked(!element.IsChecked(), ChangeSource::User);
    else if (type == "radio")
        element.SetChecked(true, ChangeSource::User);
    FireEvent(element, PageEventType::Click);
    // The submit comes after the click event.
    if ((type == "submit" || type == "image") && element.Form())
        Submit(*element.Form());
}

void UserActions::ChooseOption(Element& list, int index) {
    const auto page = KeepPage(list);
    // With 3 options, only indexes 0 to 2 are taken.
    if (list.Tag() != "select" || index < 0 || index >= static_cast<int>(list.Options().size()))
        throw Refused("choosing option " + std::to_string(index), list);
    Focus(list);
    list.SetSelectedIndex(index, ChangeSource::User);
    FireEvent(list, PageEventType::Click);
}

void UserActions::PressEnter() {
    Element& field = RequireFocused();
    const auto page = KeepPage(field);
    // Enter in a textarea, or in a field with no form, does nothing.
    if (field.Form() && field.Tag() != "textarea")
        Submit(*field.Form());
}

void UserActions::RightClick(Element& element) {
    const auto page = KeepPage(element);
    // An element that cannot take the focus still gets the contextmenu event.
    if (element.IsFocusable())
        Focus(element);
    FireEvent(element, PageEventType::ContextMenu);
}

void UserActions::Submit(Element& form) {
    // Counted before the event is raised, keyed by the form's address, until Reset.
    ++m_submits[&form];
    FireEvent(form, PageEventType::Submit);
}

int UserActions::SubmitCount(const Element& form) const {
    const auto it = m_submits.find(&form);
    // A form never submitted counts 0.
    return it == m_submits.end() ? 0 : it->second;
}

} // namespace ovra
