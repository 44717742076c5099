#pragma once
// The user's actions in the scripted run, carried out on the window's page as the user would, with the
// window's context current (BrowserWindow::Act):
//   focus:NAME  blur  type:TEXT  cut  paste:TEXT  drop:NAME=TEXT  click:NAME  choose:NAME=INDEX
//   submit (Enter in the focused field)  rightclick:NAME
// and the page's context menu: the entry of that text run on the element NAME. NAME is a field's name or id on
// the top page (FindNamedElement: fields before other elements).

#include "platform/host/BrowserWindow.h"
#include "platform/host/UserInput.h"

#include <string>

namespace ovra {

// The user's input into the window's page model, as the host's own loading shows the page.
class ModelInput final : public UserInput {
public:
    explicit ModelInput(BrowserWindow& window);
    void Focus(Element& field) override;
    void Blur() override;
    void Type(std::string_view text) override;
    void Cut() override;
    void Paste(std::string_view text) override;
    void DropText(Element& field, std::string_view text) override;
    void Click(Element& element) override;
    void ChooseOption(Element& list, int index) override;
    void PressEnter() override;
    void RightClick(Element& element) override;

private:
    BrowserWindow& m_window;
};

// The action on the window's page, given through `user`. False with `error` for an unknown action, a missing
// element or an action the element cannot take.
bool RunUserAction(BrowserWindow& window, UserInput& user, const std::string& action, std::string& error);
// False with `error` when no entry has that text, the element is missing or the entry's run failed.
bool RunContextMenu(BrowserWindow& window, const std::string& entry, const std::string& target, std::string& error);

} // namespace ovra
