/*
 * Handles the product's WM_COPYDATA notifications for the current toolbar form and filters the
 * system's setting changes. A profile change updates the password cache and the thread's profile
 * from the record's name and state. It then refreshes the profile button, also when the thread has
 * no profile.
 */
#include "browser/toolbar/ToolbarNotifications.h"

#include "browser/toolbar/TToolBandForm.h"
#include "browser/toolbar/ToolBandTexts.h"
#include "core/NotifyRecord.h"
#include "core/ProfileStore.h"
#include "core/PwdCache.h"
#include "core/SecureWipe.h"
#include "core/Settings.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"
#include "engine/PageFillState.h"
#include "platform/window/Window.h"

namespace ovra {

namespace {

// A setting-change text counts as the browser's own when it is a substring of this key. For
// example, "Software" matches.
constexpr std::string_view kBrowserSettingsKey = "Software\\Microsoft\\Internet Explorer\\";

void ProfileChanged(TToolBandForm& form, const TNotifyRecord& record) {
    TProfile* profile = ThreadProfile();
    if (profile) {
        const std::string name = RecordText(record.S1);
        std::string state = RecordText(record.S2);
        const std::string cur = RegReadString("CurrentProfile", kSectionCommon);
        // The locked state, as Logout sends it, drops the name's cached password and leaves the
        // profile named but cleared.
        if (state == kLockedPasswordState) {
            (void)PwdCache().Remove(name);
            profile->SetName(name);
            profile->ClearProfile();
        } else {
            // A password enters the cache only once it opens the profile, whoever sent it.
            if (!state.empty() && CheckProfilePassword(name, state))
                PwdCache().Set(name, state);
            // When a profile other than the stored current one changed and the window already
            // holds the current one, nothing is reloaded.
            if (name != cur && cur == profile->FName()) {
                // Another profile changed: this window keeps the profile it holds.
            } else if (!IsProfileEncrypted(cur)) {
                // An unencrypted current profile loads without any password.
                profile->LoadProfile(cur);
            } else {
                // A hidden window never asks for the password; a shown one may.
                if (CheckProfilePassword(cur, PwdCache().Lookup(cur).value_or("")) ||
                    IsWindowVisible(form.ToolbarWnd)) {
                    profile->LoadProfile(cur);
                } else {
                    profile->SetName(cur);
                    profile->ClearProfile();
                }
            }
        }
        // The state may hold a password, so it is wiped on every path.
        SecureWipe(state);
    }
    form.UpdateProfileButton();
}

} // namespace

void ToolbarCopyData(const TNotification& notification) {
    const ToolbarCall call;
    TToolBandForm* form = call.Form();
    if (!form)
        return;
    switch (notification.Code) {
    case cdLanguageChanged:
        LoadToolBandTexts();
        // The texts are reloaded first so that the captions are set in the new language.
        SetButtonCaptions(form->Control());
        break;
    case cdColorsChanged:
        LoadFieldColors();
        break;
    case cdProfileChanged:
        ProfileChanged(*form, notification.Record);
        break;
    default:
        break;
    }
}

bool IsBrowserSettingChange(std::string_view text) {
    // An empty text is refused because an empty view is found at position 0 of any string.
    return !text.empty() && kBrowserSettingsKey.find(text) != std::string_view::npos;
}

} // namespace ovra
