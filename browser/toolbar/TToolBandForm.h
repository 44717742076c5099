#pragma once
// TToolBandForm: the toolbar's state for one browser window - its toolbar window, browser, visibility, the
// explorer-bar forms it found, the button height and the profile names of the profiles menu - and the fill
// that the toolbar and the page events share. One per browser window, reached through ThreadToolBandForm.
//
//   made (empty) --Init--> set up --Done--> taken down --freed
//
// The tool band owns its form. A toolbar command can run a modal loop (the password dialog inside FillForm)
// during which the browser may close the tool band. ToolbarCall keeps the form and the window's profile alive
// until the outermost call returns: ReleaseToolBandForm then only detaches the form, and the last call takes
// it down.

#include "browser/windowlist/ThreadVariables.h"
#include "platform/com/ComPtr.h"
#include "platform/host/IWebBrowser2.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ToolbarControl.h"
#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

class TVBandFormsForm;
class TVBandLinksForm;

class TToolBandForm : public std::enable_shared_from_this<TToolBandForm> {
public:
    TToolBandForm() = default;
    ~TToolBandForm() = default;
    TToolBandForm(const TToolBandForm&) = delete;
    TToolBandForm& operator=(const TToolBandForm&) = delete;

    HWND ToolbarWnd = 0;
    WindowProc OldToolbarProc;
    ComPtr<IWebBrowser2> Browser;
    bool Visible = false;
    TVBandLinksForm* LinksForm = nullptr; // the window's Linking bar form once found
    TVBandFormsForm* FormsForm = nullptr; // the window's QuickForms bar form once found
    int32_t ButtonHeight = 0;
    std::vector<std::string> Profiles;

    // Sets the form up for its window: the window's profile (loaded unless it is locked and its password was
    // not given in this process), texts, colours, the profile button and the button height.
    void Init();
    // Takes it down: frees the window's profile (its cached password stays for the other windows).
    void Done();
    // The window's Linking / QuickForms bar form as BrowserBandList names it now (kept in LinksForm /
    // FormsForm); true when there is one.
    bool FindLinksForm();
    bool FindFormsForm();
    // Lists the profiles again and shows the current one on the profile button with its lock state.
    void UpdateProfileButton();
    // Loads the current profile into the window's profile when it does not hold it (which may ask for the
    // password and tells every window), then fills (`fill` true) or unlinks the page when `doFill` and the
    // profile is loaded. Answers the fill's count, or 0 when nothing was filled.
    int FillForm(bool doFill, bool fill, std::string_view formKey);

    // The toolbar control of ToolbarWnd; null when the window has none.
    [[nodiscard]] ToolbarControl* Control() const;

private:
    friend class ToolbarCall;
    friend void ReleaseToolBandForm(std::shared_ptr<TToolBandForm>& form);
    int m_calls = 0;
    bool m_freeWhenIdle = false;
};

// Sets the translated texts of the "Fill Form", "Linking" and "Quick Forms" buttons.
void SetButtonCaptions(ToolbarControl* control);

// The window that owns the toolbar's boxes and dialogs: the toolbar control's window; null without a form or
// a control.
[[nodiscard]] NativeWindow* ToolbarOwner(const TToolBandForm* form);
// A box with the product's title over the form's toolbar (owned by nothing without one), answered with OK.
void ShowToolbarMessage(const TToolBandForm* form, const std::string& text, MsgIcon icon);

// Lets go of the owner's form: it stops being the window's ThreadToolBandForm, and Done runs now or, while a
// ToolbarCall of it runs, when the outermost call returns (which frees it). `form` is emptied.
void ReleaseToolBandForm(std::shared_ptr<TToolBandForm>& form);

// Marks a call into the current window's toolbar form (a command, a notification, a fill) for its duration.
class ToolbarCall {
public:
    ToolbarCall();
    ~ToolbarCall();
    ToolbarCall(const ToolbarCall&) = delete;
    ToolbarCall& operator=(const ToolbarCall&) = delete;

    // The form, or null when the window has none.
    [[nodiscard]] TToolBandForm* Form() const { return m_form.get(); }

private:
    std::shared_ptr<TToolBandForm> m_form;
};

} // namespace ovra
