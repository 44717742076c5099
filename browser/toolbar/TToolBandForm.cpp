#include "browser/toolbar/TToolBandForm.h"

#include "browser/toolbar/ToolBandTexts.h"
#include "browser/toolbar/ToolbarIds.h"
#include "browser/toolbar/ToolbarWindow.h"
#include "core/ProfileStore.h"
#include "core/PwdCache.h"
#include "core/Settings.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"
#include "engine/FillBrowser.h"
#include "engine/PageFillState.h"

namespace ovra {

using namespace toolbar;

namespace {

// The window's toolbar form, shared with the calls that run in it.
struct ToolBandFormSlot {
    std::shared_ptr<TToolBandForm> form;
};

std::shared_ptr<TToolBandForm> CurrentForm() {
    const auto* slot = CurrentWindowContext().Slot<ToolBandFormSlot>();
    return slot ? slot->form : nullptr;
}

std::string CurrentProfileName() {
    return RegReadString("CurrentProfile", kSectionCommon);
}

} // namespace

void SetButtonCaptions(ToolbarControl* control) {
    if (!control)
        return;
    control->SetButtonInfo(kButtonFill, TBIF_TEXT, 0, ToolbarText("Fill Form"));
    control->SetButtonInfo(kButtonLinking, TBIF_TEXT, 0, ToolbarText("Linking"));
    control->SetButtonInfo(kButtonQuickForms, TBIF_TEXT, 0, ToolbarText("Quick Forms"));
}

ToolbarControl* TToolBandForm::Control() const {
    return ToolbarControlOf(ToolbarWnd);
}

void TToolBandForm::Init() {
    Profiles.clear();
    LinksForm = nullptr;
    FormsForm = nullptr;
    WindowContext& window = CurrentWindowContext();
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
}

void TToolBandForm::Done() {
    CurrentWindowContext().SetProfile(nullptr);
    Profiles.clear();
}

void TToolBandForm::UpdateProfileButton() {
    const std::string cur = CurrentProfileName();
    GetProfileList(Profiles);
    int32_t image = kImageProfileOpen;
    if (IsProfileEncrypted(cur)) {
        const TProfile* profile = ThreadProfile();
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
    if (!(profile.FLoaded() && profile.FName() == cur))
        profile.PrepareProfile(cur);
    if (doFill && profile.FLoaded())
        return FillBrowser(Browser.Get(), fill ? FillMode::Fill : FillMode::Unlink, formKey);
    return 0;
}

TToolBandForm* ThreadToolBandForm() {
    return CurrentForm().get();
}

void SetThreadToolBandForm(std::unique_ptr<TToolBandForm> form) {
    FreeToolBandForm();
    auto slot = std::make_unique<ToolBandFormSlot>();
    slot->form = std::move(form);
    CurrentWindowContext().SetSlot(std::move(slot));
}

void FreeToolBandForm() {
    const std::shared_ptr<TToolBandForm> form = CurrentForm();
    if (!form)
        return;
    CurrentWindowContext().SetSlot<ToolBandFormSlot>(nullptr);
    if (form->m_calls > 0)
        form->m_freeWhenIdle = true; // the outermost call takes it down
    else
        form->Done();
}

ToolbarCall::ToolbarCall() : m_form(CurrentForm()) {
    if (m_form)
        ++m_form->m_calls;
}

ToolbarCall::~ToolbarCall() {
    if (m_form && --m_form->m_calls == 0 && m_form->m_freeWhenIdle)
        m_form->Done();
}

} // namespace ovra
