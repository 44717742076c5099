/*
 * Forwards each user action to the window's UserActions by passing a lambda to BrowserWindow::Act,
 * which runs it with the window's context current. The class holds only a reference to the window,
 * so the window must outlive it.
 */
#include "platform/host/ModelInput.h"

#include "platform/host/BrowserWindow.h"

namespace ovra {

ModelInput::ModelInput(BrowserWindow& window) : m_window(window) {}

void ModelInput::Focus(Element& field) {
    m_window.Act([&](UserActions& user) { user.Focus(field); });
}
void ModelInput::Blur() {
    m_window.Act([](UserActions& user) { user.Blur(); });
}
void ModelInput::Type(std::string_view text) {
    m_window.Act([&](UserActions& user) { user.Type(text); });
}
void ModelInput::Cut() {
    // UserActions::Cut's result is dropped, since UserInput::Cut returns nothing.
    m_window.Act([](UserActions& user) { (void)user.Cut(); });
}
void ModelInput::Paste(std::string_view text) {
    m_window.Act([&](UserActions& user) { user.Paste(text); });
}
void ModelInput::DropText(Element& field, std::string_view text) {
    m_window.Act([&](UserActions& user) { user.DropText(field, text); });
}
void ModelInput::Click(Element& element) {
    m_window.Act([&](UserActions& user) { user.Click(element); });
}
void ModelInput::ChooseOption(Element& list, int index) {
    m_window.Act([&](UserActions& user) { user.ChooseOption(list, index); });
}
void ModelInput::PressEnter() {
    m_window.Act([](UserActions& user) { user.PressEnter(); });
}
void ModelInput::RightClick(Element& element) {
    m_window.Act([&](UserActions& user) { user.RightClick(element); });
}

} // namespace ovra
