/*
 * Installs a popup-menu handler that records each tracked menu and answers with the next queued
 * choice. The destructor restores the previous handler.
 */
#include "platform/ui/FakePopupMenus.h"

namespace ovra {

FakePopupMenus::FakePopupMenus() {
    m_previous = SetPopupMenuHandler([this](const PopupMenu& menu, const UiRect& exclude, NativeWindow* owner) {
        m_shown.push_back({menu, exclude, owner});
        if (m_choices.empty())
            return std::optional<int32_t>();
        const auto choice = m_choices.front();
        m_choices.pop_front();
        return choice;
    });
}

FakePopupMenus::~FakePopupMenus() {
    SetPopupMenuHandler(std::move(m_previous));
}

} // namespace ovra
