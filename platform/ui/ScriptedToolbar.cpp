/*
 * Implements the toolbar control without a display. It keeps the buttons and string table in
 * vectors and computes each button's width from fixed metrics. GetButtonSize, GetMaxSize and
 * GetScreenRect all derive from WidthOf, laying the buttons left to right from (0, 0). Click and
 * ClickArrow turn a script's clicks into the handlers set by SetEvents.
 */
#include "platform/ui/ScriptedToolbar.h"

#include "platform/window/Window.h"

#include <algorithm>

namespace ovra {

ScriptedToolbar::ScriptedToolbar(HWND parent, WindowProc proc)
    : m_wnd(CreateWindow("ToolbarWindow32", "", std::move(proc), parent)) {}

ScriptedToolbar::~ScriptedToolbar() {
    (void)DestroyWindow(m_wnd);
}

int32_t ScriptedToolbar::AddString(std::string_view text) {
    m_strings.emplace_back(text);
    // Returns the string's 0-based index in the order added, which buttons name in their string
    // field.
    return static_cast<int32_t>(m_strings.size() - 1);
}

void ScriptedToolbar::AddButtons(std::span<const ToolbarButton> buttons) {
    for (const ToolbarButton& button : buttons) {
        Button added{button, {}};
        // A negative or out-of-range string index leaves the button without text. Texts are copied
        // when added, so later AddString calls do not change them.
        if (button.string >= 0 && static_cast<size_t>(button.string) < m_strings.size())
            added.text = m_strings[static_cast<size_t>(button.string)];
        m_buttons.push_back(std::move(added));
    }
}

ScriptedToolbar::Button* ScriptedToolbar::FindButton(int32_t id) {
    const auto it = std::find_if(m_buttons.begin(), m_buttons.end(), [id](const Button& b) {
        // Separators are skipped, so a separator's idCommand never matches. With duplicate ids,
        // the first button wins.
        return !(b.button.style & BTNS_SEP) && b.button.idCommand == id;
    });
    return it == m_buttons.end() ? nullptr : &*it;
}

const ScriptedToolbar::Button* ScriptedToolbar::Find(int32_t id) const {
    return const_cast<ScriptedToolbar*>(this)->FindButton(id);
}

bool ScriptedToolbar::SetButtonInfo(int32_t id, uint32_t mask, int32_t image, std::string_view text) {
    Button* button = FindButton(id);
    if (!button)
        return false;
    // Only the fields named in the mask change; a mask of TBIF_TEXT alone keeps the image.
    if (mask & TBIF_IMAGE)
        button->button.image = image;
    if (mask & TBIF_TEXT)
        button->text = text;
    return true;
}

bool ScriptedToolbar::HasSeparateArrow(const ToolbarButton& button) const {
    // A separately drawn arrow needs both the button's drop-down style and the toolbar's extended
    // style.
    return (button.style & BTNS_DROPDOWN) && (m_extendedStyle & TBSTYLE_EX_DRAWDDARROWS);
}

int32_t ScriptedToolbar::WidthOf(const Button& b) const {
    if (b.button.style & BTNS_SEP)
        return kSeparatorWidth;
    // With the default 16-pixel bitmap: 16 + 7 = 23. Shown text "Open" adds 4 * 6 + 7 = 31, giving
    // 54, and a separate arrow makes it 68.
    int32_t width = m_bitmapSize.cx + kPadding;
    if ((b.button.style & BTNS_SHOWTEXT) && !b.text.empty())
        width += static_cast<int32_t>(b.text.size()) * kCharWidth + kPadding;
    if (HasSeparateArrow(b.button) || (b.button.style & BTNS_WHOLEDROPDOWN))
        width += kArrowWidth;
    return width;
}

UiSize ScriptedToolbar::GetButtonSize() const {
    int32_t widest = 0;
    // Separators do not count for the width. The height depends only on the bitmap: 15 + 7 = 22 by
    // default.
    for (const Button& b : m_buttons)
        if (!(b.button.style & BTNS_SEP))
            widest = std::max(widest, WidthOf(b));
    return {widest, m_bitmapSize.cy + kPadding};
}

UiSize ScriptedToolbar::GetMaxSize() const {
    int32_t width = 0;
    // The widths of all the buttons, separators included.
    for (const Button& b : m_buttons)
        width += WidthOf(b);
    return {width, GetButtonSize().cy};
}

std::optional<UiRect> ScriptedToolbar::GetScreenRect(int32_t id) const {
    int32_t left = 0;
    for (const Button& b : m_buttons) {
        const int32_t width = WidthOf(b);
        if (!(b.button.style & BTNS_SEP) && b.button.idCommand == id)
            return UiRect{left, 0, left + width, GetButtonSize().cy};
        left += width;
    }
    return std::nullopt;
}

bool ScriptedToolbar::Click(int32_t id) {
    const Button* button = Find(id);
    if (!button)
        return false;
    // Copies: the handler may destroy this toolbar.
    if (button->button.style & BTNS_WHOLEDROPDOWN) {
        if (const auto dropDown = m_events.dropDown)
            dropDown(id);
    } else if (const auto command = m_events.command) {
        command(id);
    }
    return true;
}

bool ScriptedToolbar::ClickArrow(int32_t id) {
    const Button* button = Find(id);
    // Any drop-down style is accepted, whether or not the arrow is drawn separately.
    if (!button || !(button->button.style & (BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN)))
        return false;
    if (const auto dropDown = m_events.dropDown)
        dropDown(id);
    return true;
}

std::string ScriptedToolbar::ToolTip(int32_t id) const {
    // Empty when no tool-tip handler is set.
    return m_events.toolTipText ? m_events.toolTipText(id) : std::string();
}

} // namespace ovra
