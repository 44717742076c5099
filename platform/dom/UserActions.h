#pragma once
// What a user does on a page, with the events in a browser's order: focusing, typing, cutting, pasting,
// dropping, clicking, choosing an option, submitting and right-clicking, and which field has the focus. The
// test driver and the browser host's windows act through it, so a scripted run and a test act alike.
//
// Event order: a field that takes the focus blurs the one that had it first (blur, then focus); typing
// raises a keyup per character after the character is in; cut and paste raise their event before the text
// moves; a drop raises its event, then the dropped text is inserted; a click on a box, radio button or
// button focuses it first; a right click focuses a field and then raises contextmenu, which bubbles, so a
// connected form hears it from any of its fields.

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ovra {

class Document;
class Element;

class UserActions {
public:
    // The field that has the focus; none once its page is gone.
    [[nodiscard]] Element* Focused() const { return m_focusedPage.expired() ? nullptr : m_focused; }
    // A new page: nothing has the focus, no form was submitted.
    void Reset();
    // A live page moved the focus itself and raised its own events: only where the focus is now is noted.
    void FocusMoved(Element* field);

    // Each throws std::invalid_argument for an element that cannot take the action.
    void Focus(Element& field);
    void Blur();
    void Type(std::string_view text);  // into the focused field
    std::string Cut();                 // the focused field's whole text; returns it
    void Paste(std::string_view text); // at the end of the focused field
    void DropText(Element& field, std::string_view text);
    void Click(Element& element); // checkbox, radio button, or a (submit) button
    void ChooseOption(Element& list, int index);
    void PressEnter(); // submits the focused field's form
    void RightClick(Element& element);

    // How often a form was submitted.
    [[nodiscard]] int SubmitCount(const Element& form) const;

private:
    Element& RequireFocused() const;
    void Submit(Element& form);

    Element* m_focused = nullptr;
    std::weak_ptr<Document> m_focusedPage; // a handler may have loaded another page since
    std::map<const Element*, int> m_submits;
};

} // namespace ovra
