#pragma once
// A browser window's toolbar for the toolbar tests, without a display: an installation with profiles (from
// the profile tests), a band-site window hooked as the tool band hooks it, the toolbar window with a scripted
// control registered for the product's notifications, the window's toolbar form set up on a browser that records what
// it is asked, and fakes for menus, message boxes and the toolbar's dialogs.

#include "browser/toolbar/TToolBandForm.h"
#include "browser/toolbar/ToolbarCommand.h"
#include "browser/toolbar/ToolbarDialogs.h"
#include "browser/toolbar/ToolbarWindow.h"
#include "browser/toolbar/ToolbarWndProcs.h"
#include "platform/com/ComObject.h"
#include "platform/com/Guid.h"
#include "platform/com/Variant.h"
#include "platform/ui/FakeMessageBoxes.h"
#include "platform/ui/FakePopupMenus.h"
#include "platform/ui/ScriptedToolbar.h"
#include "tests/browser/formsbar/FakeBarView.h"
#include "tests/core/ProfileTestSupport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ovra::test {

class ToolbarMachine {
public:
    explicit ToolbarMachine(ComPtr<IWebBrowser2> browser = nullptr) {
        m_previousDialogs = SetToolbarDialogs({[this](NativeWindow* owner) { aboutShown.push_back(owner); },
                                               [this](NativeWindow* owner) { passGenShown.push_back(owner); }});
        // The band site's window, shown, hooked as the tool band hooks it.
        m_site = CreateWindow("BandSite", "", [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
        (void)ShowWindow(m_site, SW_SHOW);
        if (!browser)
            browser = ComPtr<IWebBrowser2>(recorder = MakeCom<RecordingBrowser>().Detach());
        m_browser = std::move(browser);
        toolbarWnd = CreateToolbar(m_site);
        SetSavedParentWndProc(SetWindowProc(m_site, InCurrentWindowContext(&BandParentWndProc)));
    }
    ~ToolbarMachine() {
        ReleaseToolBandForm(form);
        (void)SetWindowProc(m_site, SavedParentWndProc());
        SetSavedParentWndProc(nullptr);
        DestroyToolbar(toolbarWnd);
        DestroyWindow(m_site);
        SetToolbarDialogs(std::move(m_previousDialogs));
        if (recorder)
            recorder->Release();
    }
    ToolbarMachine(const ToolbarMachine&) = delete;
    ToolbarMachine& operator=(const ToolbarMachine&) = delete;

    // Makes the window's toolbar form and sets it up, as the tool band does when it gets its site.
    TToolBandForm& Open() {
        form = std::make_shared<TToolBandForm>();
        SetThreadToolBandForm(form.get());
        form->ToolbarWnd = toolbarWnd;
        form->Browser = m_browser;
        form->Init();
        // Registered for the product's notifications, as the tool band does when asked for its window.
        RegisterBandWindow(toolbarWnd, 1);
        return *form;
    }
    [[nodiscard]] ScriptedToolbar& Toolbar() const {
        return dynamic_cast<ScriptedToolbar&>(*ToolbarControlOf(toolbarWnd));
    }
    [[nodiscard]] const ScriptedToolbar::Button& ProfileButton() const { return *Toolbar().Find(110); }
    // Opens the menu of a button's arrow, choosing `choice`; the menu as it was shown.
    PopupMenu OpenMenu(int32_t button, std::optional<int32_t> choice = std::nullopt) {
        menus.Choose(choice);
        const size_t before = menus.Shown().size();
        if (!Toolbar().ClickArrow(button) && !Toolbar().Click(button))
            throw std::runtime_error("no such button");
        if (menus.Shown().size() != before + 1)
            throw std::runtime_error("no menu was shown");
        return menus.Shown().back().menu;
    }

    ProfileInstall install;
    std::shared_ptr<TToolBandForm> form; // owned as the tool band owns it
    FakePopupMenus menus;
    FakeMessageBoxes boxes;
    RecordingBrowser* recorder = nullptr;
    std::vector<NativeWindow*> aboutShown;
    std::vector<NativeWindow*> passGenShown;
    HWND toolbarWnd = 0;

private:
    ToolbarDialogs m_previousDialogs;
    HWND m_site = 0;
    ComPtr<IWebBrowser2> m_browser;
};

} // namespace ovra::test
