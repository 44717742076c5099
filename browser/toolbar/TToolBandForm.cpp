/*
 * Sets up, serves and takes down the toolbar form of one browser window. Init clears the form's
 * state, finds the bar forms through BrowserBandList, and gives the window context a profile,
 * loading the current one unless it is locked with no cached password. It then sets the texts,
 * colours, profile button and button height, and hooks the toolbar window's procedure last.
 * ToolbarCall and ReleaseToolBandForm share m_calls and m_freeWhenIdle, so a form released during
 * a call runs Done only when the outermost call ends.
 */
#include "browser/toolbar/TToolBandForm.h"

#include "browser/toolbar/ToolBandTexts.h"
#include "browser/toolbar/ToolbarIds.h"
#include "browser/toolbar/ToolbarWindow.h"
#include "browser/toolbar/ToolbarWndProcs.h"
#include "browser/windowlist/BrowserBandList.h"
#include "core/OvraConst.h"
#include "core/ProfileStore.h"
#include "core/PwdCache.h"
#include "core/Settings.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"
#include "engine/FillBrowser.h"
#include "engine/PageFillState.h"
#include "platform/window/Window.h"

#include <utility>

namespace ovra {

using namespace toolbar;

namespace {

std::string CurrentProfileName() {
    // The current profile's name, read from the common section of the settings.
    return RegReadString("CurrentProfile", kSectionCommon);
}

} // namespace

void SetButtonCaptions(ToolbarControl* control) {
    if (!control)
        return;
    // Only these three captions are set here; the profile button's text and image come from
    // UpdateProfileButton.
    control->SetButtonInfo(kButtonFill, TBIF_TEXT, 0, ToolbarText("Fill Form"));
    control->SetButtonInfo(kButtonLinking, TBIF_TEXT, 0, ToolbarText("Linking"));
    control->SetButtonInfo(kButtonQuickForms, TBIF_TEXT, 0, ToolbarText("Quick Forms"));
}

NativeWindow* ToolbarOwner(const TToolBandForm* form) {
    const ToolbarControl* control = form ? form->Control() : nullptr;
    // A null form, or a form with no control, gives a null owner.
    return control ? control->Window() : nullptr;
}

void ShowToolbarMessage(const TToolBandForm* form, const std::string& text, MsgIcon icon) {
    MessageBoxRequest box;
    box.owner = ToolbarOwner(form);
    box.text = text;
    box.caption = std::string(OvraConst::ApplicationTitle);
    box.icon = icon;
    (void)ShowMessageBox(box);
}

ToolbarControl* TToolBandForm::Control() const {
    return ToolbarControlOf(ToolbarWnd);
}

void TToolBandForm::Init() {
    // Cleared first, so nothing from an earlier Init is kept, and the bar forms are then looked up
    // afresh.
    Profiles.clear();
    LinksForm = nullptr;
    FormsForm = nullptr;
    (void)FindLinksForm();
    (void)FindFormsForm();
    WindowContext& window = CurrentWindowContext();
    // A profile is created only when the window context has none; an existing one is reused.
    if (!window.Profile())
        window.SetProfile(std::make_unique<TProfile>());
    const std::string cur = CurrentProfileName();
    // A locked profile whose password was not given in this process stays unloaded: nobody is asked at start.
    if (!IsProfileEncrypted(cur) || PwdCache().Lookup(cur))
        window.Profile()->LoadProfile(cur);
    LoadToolBandTexts();
    SetButtonCaptions(Control());
    LoadFieldColors();
    UpdateProfileButton();
    if (const ToolbarControl* control = Control())
        ButtonHeight = control->GetButtonSize().cy;
    // The toolbar window's procedure is replaced last, and the old one is kept so that Done can
    // put it back.
    OldToolbarProc = SetWindowProc(ToolbarWnd, InCurrentWindowContext(&ToolbarWndProc));
}

// Looked up each time rather than trusted from before: a bar frees its form when it closes, and the list is
// what it clears then.
bool TToolBandForm::FindLinksForm() {
    const auto node = BrowserBandList::Get().FindByToolBandForm(this);
    // With no node for this form, the pointer is set to null.
    LinksForm = node ? node->LinksForm : nullptr;
    return LinksForm != nullptr;
}

bool TToolBandForm::FindFormsForm() {
    const auto node = BrowserBandList::Get().FindByToolBandForm(this);
    FormsForm = node ? node->FormsForm : nullptr;
    return FormsForm != nullptr;
}

void TToolBandForm::Done() {
    if (OldToolbarProc)
        (void)SetWindowProc(ToolbarWnd, std::exchange(OldToolbarProc, nullptr));
    // This frees the profile of the current thread's window context, so Done must run on the
    // form's own thread.
    CurrentWindowContext().SetProfile(nullptr);
    Profiles.clear();
}

void TToolBandForm::UpdateProfileButton() {
    // Refills Profiles, the names shown in the profiles menu.
    GetProfileList(Profiles);
    // Read after the list: listing a single profile makes it current.
    const std::string cur = CurrentProfileName();
    int32_t image = kImageProfileOpen;
    if (IsProfileEncrypted(cur)) {
        const TProfile* profile = ThreadProfile();
        // A locked profile shows the unlocked image only when this window's profile is loaded, and
        // the locked image otherwise. A profile that is not encrypted always shows the open image.
        image = profile && profile->FLoaded() ? kImageProfileUnlocked : kImageProfileLocked;
    }
    if (ToolbarControl* control = Control())
        control->SetButtonInfo(kButtonProfile, TBIF_IMAGE | TBIF_TEXT, image, EscapeMnemonics(cur));
}

int TToolBandForm::FillForm(bool doFill, bool fill, std::string_view formKey) {
    const ToolbarCall call; // a password prompt below must not free this form or its profile under us
    WindowContext& window = CurrentWindowContext();
    if (!window.Profile())
        window.SetProfile(std::make_unique<TProfile>());
    TProfile& profile = *window.Profile();
    const std::string cur = CurrentProfileName();
    // Example: if "Home" is loaded but the current profile is "Work", PrepareProfile("Work") runs.
    // If "Work" is already loaded, nothing is reloaded.
    if (!(profile.FLoaded() && profile.FName() == cur))
        profile.PrepareProfile(cur);
    // When doFill is false, or the profile is still not loaded (for instance because no password
    // was given), the answer is 0.
    if (doFill && profile.FLoaded())
        return FillBrowser(Browser.Get(), fill ? FillMode::Fill : FillMode::Unlink, formKey);
    return 0;
}

void ReleaseToolBandForm(std::shared_ptr<TToolBandForm>& form) {
    if (!form)
        return;
    // The thread's form is cleared only if it is still this form.
    if (ThreadToolBandForm() == form.get())
        SetThreadToolBandForm(nullptr);
    if (form->m_calls > 0)
        form->m_freeWhenIdle = true; // the outermost call takes it down
    else
        form->Done();
    form.reset();
}

ToolbarCall::ToolbarCall() {
    // shared_from_this requires the form to be owned by a shared_ptr, as the tool band's
    // make_shared ensures. With no thread form, nothing is counted.
    if (TToolBandForm* form = ThreadToolBandForm())
        m_form = form->shared_from_this();
    if (m_form)
        ++m_form->m_calls;
}

ToolbarCall::~ToolbarCall() {
    // The outermost call on a released form runs Done, and destroying m_form then frees the form
    // if this was its last reference.
    if (m_form && --m_form->m_calls == 0 && m_form->m_freeWhenIdle)
        m_form->Done();
}

} // namespace ovra
