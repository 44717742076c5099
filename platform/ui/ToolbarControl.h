#pragma once
// The toolbar control of the add-on's toolbar window, as the logic drives it: buttons with ids, images from a
// named image list and texts; drop-down arrows; button sizes and the toolbar's full size as the toolbar
// messages report them; tool-tip texts asked for on demand. Each control is a child window of the window
// layer. The Qt programs install the Qt control (platform/ui/qt); without it every toolbar is a
// ScriptedToolbar, which keeps the state and lays the buttons out by fixed metrics, so the logic runs the
// same without a display.

#include "platform/ui/NativeWindow.h"
#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ovra {

// Button styles.
inline constexpr uint8_t BTNS_BUTTON = 0x00;
inline constexpr uint8_t BTNS_SEP = 0x01;
inline constexpr uint8_t BTNS_DROPDOWN = 0x08; // a split button: its arrow drops down, the rest commands
inline constexpr uint8_t BTNS_AUTOSIZE = 0x10;
inline constexpr uint8_t BTNS_SHOWTEXT = 0x40;
inline constexpr uint8_t BTNS_WHOLEDROPDOWN = 0x80; // every click drops down
// Button states.
inline constexpr uint8_t TBSTATE_ENABLED = 0x04;
// Extended style: split buttons draw their arrow apart.
inline constexpr uint32_t TBSTYLE_EX_DRAWDDARROWS = 0x01;
// What SetButtonInfo changes.
inline constexpr uint32_t TBIF_IMAGE = 0x01;
inline constexpr uint32_t TBIF_TEXT = 0x02;

struct ToolbarButton {
    int32_t image = -1;
    int32_t idCommand = 0;
    uint8_t state = TBSTATE_ENABLED;
    uint8_t style = BTNS_BUTTON;
    int32_t string = -1; // index of a text added with AddString, or -1 for none
};

struct UiSize {
    int32_t cx = 0;
    int32_t cy = 0;
    bool operator==(const UiSize&) const = default;
};

// A rectangle in screen coordinates.
struct UiRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const UiRect&) const = default;
};

// What the control reports to its window: the messages the toolbar sends its parent.
struct ToolbarEvents {
    std::function<void(int32_t id)> command;            // a click on a button (WM_COMMAND)
    std::function<void(int32_t id)> dropDown;           // a click on a drop-down arrow (TBN_DROPDOWN)
    std::function<std::string(int32_t id)> toolTipText; // the tool tip wanted now (TTN_GETDISPINFO)
};

class ToolbarControl {
public:
    virtual ~ToolbarControl() = default;

    virtual void SetEvents(ToolbarEvents events) = 0;
    // The image list that button images index (a list registered by that name; see ImageList.h in qt/).
    virtual void SetImageList(std::string_view name) = 0;
    virtual void SetBitmapSize(int32_t cx, int32_t cy) = 0;
    // Adds a text to the control's string pool; answers its index.
    virtual int32_t AddString(std::string_view text) = 0;
    virtual void AddButtons(std::span<const ToolbarButton> buttons) = 0;
    virtual void AutoSize() = 0;
    [[nodiscard]] virtual uint32_t GetExtendedStyle() const = 0;
    virtual void SetExtendedStyle(uint32_t style) = 0;
    // Sets the image and/or the text of the button `id` (by `mask`); false when there is no such button. A
    // text is shown as it stands, "&" marking a mnemonic as on every toolbar ("&&" shows one "&").
    virtual bool SetButtonInfo(int32_t id, uint32_t mask, int32_t image, std::string_view text) = 0;
    // The size of one button: the widest button's width and the buttons' height.
    [[nodiscard]] virtual UiSize GetButtonSize() const = 0;
    // The size the toolbar needs to show every button.
    [[nodiscard]] virtual UiSize GetMaxSize() const = 0;
    // The button's rectangle on the screen; none when there is no such button.
    [[nodiscard]] virtual std::optional<UiRect> GetScreenRect(int32_t id) const = 0;
    virtual void Show(bool show) = 0;
    // True when the control was shown last (whether or not its parent is on screen).
    [[nodiscard]] virtual bool IsShown() const = 0;
    // The widget of the control, as owner of menus and dialogs; null for a scripted toolbar.
    [[nodiscard]] virtual NativeWindow* Window() const = 0;
    // The control's window in the window layer.
    [[nodiscard]] virtual HWND Handle() const = 0;
};

// A text shown literally on a button or in a menu: every "&" doubled.
[[nodiscard]] std::string EscapeMnemonics(std::string_view text);

// Makes a control with a child window of `parent` whose window procedure is `proc`; the window goes with the
// control. Throws WindowError when the window cannot be made.
using ToolbarFactory = std::function<std::unique_ptr<ToolbarControl>(HWND parent, WindowProc proc)>;

// A new toolbar control made by the installed factory, or scripted.
[[nodiscard]] std::unique_ptr<ToolbarControl> CreateToolbarControl(HWND parent, WindowProc proc);
// Installs the process-wide factory and returns the previous one (empty restores scripted toolbars).
ToolbarFactory SetToolbarFactory(ToolbarFactory factory);

} // namespace ovra
