#pragma once
// The toolbar control without a display: keeps buttons, texts, images and visibility, lays the buttons out
// from the top-left corner of the screen by fixed metrics, and lets a script (a test, the headless browser)
// click buttons and arrows and ask for tool tips the way a user's mouse would.

#include "platform/ui/ToolbarControl.h"

#include <vector>

namespace ovra {

class ScriptedToolbar final : public ToolbarControl {
public:
    // Creates the control's window, a child of `parent` of class "ToolbarWindow32" (throws WindowError when it
    // cannot be made); the control destroys it.
    ScriptedToolbar(HWND parent, WindowProc proc);
    ~ScriptedToolbar() override;
    ScriptedToolbar(const ScriptedToolbar&) = delete;
    ScriptedToolbar& operator=(const ScriptedToolbar&) = delete;

    // Pixels around the image and text of a button, per character of its text, a drop-down arrow's width
    // and a separator's width.
    static constexpr int32_t kPadding = 7;
    static constexpr int32_t kCharWidth = 6;
    static constexpr int32_t kArrowWidth = 14;
    static constexpr int32_t kSeparatorWidth = 8;

    struct Button {
        ToolbarButton button;
        std::string text;
    };

    void SetEvents(ToolbarEvents events) override { m_events = std::move(events); }
    void SetImageList(std::string_view name) override { m_imageList = name; }
    void SetBitmapSize(int32_t cx, int32_t cy) override { m_bitmapSize = {cx, cy}; }
    int32_t AddString(std::string_view text) override;
    void AddButtons(std::span<const ToolbarButton> buttons) override;
    void AutoSize() override {}
    [[nodiscard]] uint32_t GetExtendedStyle() const override { return m_extendedStyle; }
    void SetExtendedStyle(uint32_t style) override { m_extendedStyle = style; }
    bool SetButtonInfo(int32_t id, uint32_t mask, int32_t image, std::string_view text) override;
    [[nodiscard]] UiSize GetButtonSize() const override;
    [[nodiscard]] UiSize GetMaxSize() const override;
    [[nodiscard]] std::optional<UiRect> GetScreenRect(int32_t id) const override;
    void Show(bool show) override { m_shown = show; }
    [[nodiscard]] bool IsShown() const override { return m_shown; }
    [[nodiscard]] NativeWindow* Window() const override { return nullptr; }
    [[nodiscard]] HWND Handle() const override { return m_wnd; }

    // --- What a script sees and does.
    [[nodiscard]] const std::vector<Button>& Buttons() const { return m_buttons; }
    // The button of that id; null when there is none.
    [[nodiscard]] const Button* Find(int32_t id) const;
    [[nodiscard]] const std::string& ImageList() const { return m_imageList; }
    [[nodiscard]] UiSize BitmapSize() const { return m_bitmapSize; }
    // A click on the button: a whole drop-down button drops down, any other reports its command. False when
    // there is no such button.
    bool Click(int32_t id);
    // A click on a split button's arrow; false when the button has none.
    bool ClickArrow(int32_t id);
    // The tool tip the toolbar would show over the button now.
    [[nodiscard]] std::string ToolTip(int32_t id) const;

private:
    [[nodiscard]] int32_t WidthOf(const Button& button) const;
    [[nodiscard]] bool HasSeparateArrow(const ToolbarButton& button) const;
    Button* FindButton(int32_t id);

    HWND m_wnd = 0;
    ToolbarEvents m_events;
    std::string m_imageList;
    UiSize m_bitmapSize{16, 15};
    std::vector<std::string> m_strings;
    std::vector<Button> m_buttons;
    uint32_t m_extendedStyle = 0;
    bool m_shown = true;
};

} // namespace ovra
