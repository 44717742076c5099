/*
 * Creates the toolbar control for a band window, fills it with its buttons, and registers each
 * toolbar handle with its parent and control. The control's events become WM_COMMAND and WM_NOTIFY
 * messages sent to the parent. The control's window procedure also forwards WM_COMMAND to the
 * parent and applies WM_SHOWWINDOW to the control. Every registry lookup copies the entry's shared
 * pointer under the registry mutex.
 */
#include "browser/toolbar/ToolbarWindow.h"

#include "browser/toolbar/ToolbarIds.h"
#include "core/OvraConst.h"
#include "platform/ui/ToolbarNotify.h"
#include "platform/window/Window.h"

#include <map>
#include <memory>
#include <mutex>

namespace ovra {

using namespace toolbar;

namespace {

struct ToolbarEntry {
    HWND parent = 0;
    std::unique_ptr<ToolbarControl> control;
};

struct Toolbars {
    std::mutex mutex;
    std::map<HWND, std::shared_ptr<ToolbarEntry>> entries;
};

Toolbars& AllToolbars() {
    static Toolbars toolbars;
    return toolbars;
}

std::shared_ptr<ToolbarEntry> EntryOf(HWND toolbar) {
    std::lock_guard lock(AllToolbars().mutex);
    const auto it = AllToolbars().entries.find(toolbar);
    return it == AllToolbars().entries.end() ? nullptr : it->second;
}

// The toolbar's control id, as its notifications carry it.
constexpr uintptr_t kToolbarControlId = 1;

// The main button is one whole drop-down, the profile and fill buttons are split into button and
// arrow, and the bar buttons are plain. All of them show text and size to it.
constexpr uint8_t kWholeDropDown = BTNS_WHOLEDROPDOWN | BTNS_SHOWTEXT | BTNS_AUTOSIZE;
constexpr uint8_t kSplit = BTNS_DROPDOWN | BTNS_SHOWTEXT | BTNS_AUTOSIZE;
constexpr uint8_t kPlain = BTNS_SHOWTEXT | BTNS_AUTOSIZE;

ToolbarEvents EventsFor(HWND toolbar, HWND parent) {
    ToolbarEvents events;
    // The toolbar handle goes as lParam. The id is cut to the low word, which is what
    // ToolbarCommand reads.
    events.command = [toolbar, parent](int32_t id) {
        (void)SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(static_cast<uint16_t>(id)),
                          static_cast<LPARAM>(toolbar));
    };
    // The parent's WM_NOTIFY handler reads iItem as the button whose menu to open.
    events.dropDown = [toolbar, parent](int32_t id) {
        NMTOOLBAR notify;
        notify.hdr = {toolbar, kToolbarControlId, TBN_DROPDOWN};
        notify.iItem = id;
        (void)SendMessage(parent, WM_NOTIFY, kToolbarControlId, reinterpret_cast<LPARAM>(&notify));
    };
    // The parent fills info.text, through ToolTipText in ToolbarCommand.cpp, and that text is
    // returned to the control.
    events.toolTipText = [toolbar, parent](int32_t id) {
        NMTTDISPINFO info;
        info.hdr = {toolbar, static_cast<uintptr_t>(id), TTN_GETDISPINFOA};
        (void)SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&info));
        return info.text;
    };
    return events;
}

} // namespace

// Messages for an unregistered handle get 0. This covers those sent during creation, before
// registration, and those sent after DestroyToolbar.
LRESULT ToolbarControlProc(HWND toolbar, UINT msg, WPARAM wParam, LPARAM lParam) {
    const auto entry = EntryOf(toolbar);
    if (!entry)
        return 0;
    if (msg == WM_COMMAND)
        (void)SendMessage(entry->parent, WM_COMMAND, wParam, lParam);
    else if (msg == WM_SHOWWINDOW)
        entry->control->Show(wParam != 0);
    return 0;
}

HWND CreateToolbar(HWND parent) {
    // Without a parent no toolbar is made and 0 is returned, as when the control fails.
    if (parent == 0)
        return 0;
    auto entry = std::make_shared<ToolbarEntry>();
    entry->parent = parent;
    try {
        entry->control = CreateToolbarControl(parent, &ToolbarControlProc);
    } catch (const WindowError&) {
        return 0;
    }
    ToolbarControl& control = *entry->control;
    const HWND toolbar = control.Handle();
    (void)SetWindowText(toolbar, OvraConst::ApplicationTitle);
    control.SetEvents(EventsFor(toolbar, parent));
    control.SetImageList(kToolbarImages);
    control.SetBitmapSize(kToolbarImageSize, kToolbarImageSize);
    // AddString gives the string's index, which becomes the main button's text. The other buttons
    // pass -1.
    const int32_t productName = control.AddString(OvraConst::ApplicationTitle);
    // Separators (id 0) split the buttons into groups. Each button's image index comes from
    // ToolbarIds.
    const ToolbarButton buttons[] = {
        {kImageMark, kButtonMain, TBSTATE_ENABLED, kWholeDropDown, productName},
        {0, 0, TBSTATE_ENABLED, BTNS_SEP, -1},
        {kImageProfileOpen, kButtonProfile, TBSTATE_ENABLED, kSplit, -1},
        {0, 0, TBSTATE_ENABLED, BTNS_SEP, -1},
        {kImageFill, kButtonFill, TBSTATE_ENABLED, kSplit, -1},
        {0, 0, TBSTATE_ENABLED, BTNS_SEP, -1},
        {kImageLinking, kButtonLinking, TBSTATE_ENABLED, kPlain, -1},
        {kImageQuickForms, kButtonQuickForms, TBSTATE_ENABLED, kPlain, -1},
    };
    control.AddButtons(buttons);
    control.AutoSize();
    // Draws the separate arrows of the split buttons.
    control.SetExtendedStyle(control.GetExtendedStyle() | TBSTYLE_EX_DRAWDDARROWS);
    {
        // The entry is registered only after the control is fully set up.
        std::lock_guard lock(AllToolbars().mutex);
        AllToolbars().entries[toolbar] = entry;
    }
    (void)ShowWindow(toolbar, SW_SHOW); // made visible, as a child window of the band site
    return toolbar;
}

// Returns false for an unknown handle, for example when the same toolbar is destroyed a second
// time.
bool DestroyToolbar(HWND toolbar) {
    std::shared_ptr<ToolbarEntry> entry;
    {
        std::lock_guard lock(AllToolbars().mutex);
        const auto it = AllToolbars().entries.find(toolbar);
        if (it == AllToolbars().entries.end())
            return false;
        // The entry is taken out under the lock, but the control is destroyed after the lock is
        // released. A call into ToolbarControlProc during destruction therefore finds no entry
        // instead of blocking on the mutex.
        entry = std::move(it->second);
        AllToolbars().entries.erase(it);
    }
    entry->control.reset(); // its window goes with it
    return true;
}

// Null for a handle that is not registered.
ToolbarControl* ToolbarControlOf(HWND toolbar) {
    const auto entry = EntryOf(toolbar);
    return entry ? entry->control.get() : nullptr;
}

} // namespace ovra
