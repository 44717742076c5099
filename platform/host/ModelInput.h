#pragma once
// The user's input into a browser window's page model, as the host's own loading shows the page: each action
// goes through the window's UserActions with the window's context current (BrowserWindow::Act).

#include "platform/host/UserInput.h"

namespace ovra {

class BrowserWindow;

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

} // namespace ovra
