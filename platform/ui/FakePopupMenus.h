#pragma once
// A pop-up menu handler for tests: records every menu tracked with where it was placed, and answers from a
// queue of pre-set choices (no choice when the queue is empty). Installed for its lifetime; the previous
// handler comes back afterwards.

#include "platform/ui/PopupMenu.h"

#include <deque>

namespace ovra {

class FakePopupMenus {
public:
    struct Tracked {
        PopupMenu menu;
        UiRect exclude;
        NativeWindow* owner = nullptr;
    };

    FakePopupMenus();
    ~FakePopupMenus();
    FakePopupMenus(const FakePopupMenus&) = delete;
    FakePopupMenus& operator=(const FakePopupMenus&) = delete;

    // The next menu answers this id (nullopt: closed without a choice).
    void Choose(std::optional<int32_t> id) { m_choices.push_back(id); }
    [[nodiscard]] const std::deque<Tracked>& Shown() const { return m_shown; }

private:
    std::deque<std::optional<int32_t>> m_choices;
    std::deque<Tracked> m_shown;
    PopupMenuHandler m_previous;
};

} // namespace ovra
