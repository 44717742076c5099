#pragma once
// The user's input on the page a browser window shows, as the scripted run gives it: into the window's page
// model (UserActions), or, where a real browser engine shows the page, into the view that shows it. The
// elements are those of the window's page model; each action throws std::invalid_argument for an element
// that cannot take it, as UserActions does.

#include <string_view>

namespace ovra {

class Element;

class UserInput {
public:
    virtual ~UserInput() = default;
    virtual void Focus(Element& field) = 0;
    virtual void Blur() = 0;
    virtual void Type(std::string_view text) = 0; // into the focused field
    virtual void Cut() = 0;                       // the focused field's whole text
    virtual void Paste(std::string_view text) = 0;
    virtual void DropText(Element& field, std::string_view text) = 0;
    virtual void Click(Element& element) = 0; // checkbox, radio button, or a (submit) button
    virtual void ChooseOption(Element& list, int index) = 0;
    virtual void PressEnter() = 0; // in the focused field
    virtual void RightClick(Element& element) = 0;
};

} // namespace ovra
