#pragma once
// Recording what the user did in a form into the window profile's quick-form files: a field left with a
// changed value, a value dropped on a field, a submitted form. Each record is one transaction
// (QuickFormsTransaction.h): the site's section and entry for the form (RecordFormEntry), the form's
// section, the field's keys and the counts are read and written under the files' locks together. Values go
// through EncryptValue/DecryptValue of the window's profile. The profile is named by the window's view of
// it; a view out of date is loaded again (a renamed profile under its new name) or the record dropped
// (ChangeWindowQuickForms).

#include "core/ProfileStamp.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace ovra {

// The page and form a record is about.
struct RecordedForm {
    std::string site;    // GetSiteName of the document's address
    std::string formKey; // TrimURL(address) + "|" + the form's action
    std::string title;   // the document's title
    std::string url;     // the document's address
};

// A field as the user left it: its FieldKey, lower-case type and value text.
struct RecordedField {
    std::string fieldKey;
    std::string type;
    std::string value;
};

// Fetches the site's icon into the icon folder and answers its file name, or "" when there is none. Only
// called when the site's stored icon name is empty.
using SiteIconFetch = std::function<std::string()>;

// How often a site whose icon could not be had is tried again at most; 10 minutes unless set.
void SetIconRetryInterval(std::chrono::steady_clock::duration interval);

struct RecordResult {
    bool disabled = false;     // the site is switched off: nothing of the form was recorded
    bool valueRefused = false; // the field's value is longer than the locked profile can store: the field was
                               // not recorded (ValueFitsStore)
    std::string dropped = {};  // why nothing was recorded when the profile changed under the window and the
                               // record could not follow it (ChangeWindowQuickForms); empty otherwise
};

// onblur: the field's value (".Del" goes, ".type" and ".value" are written, an existing ".name" stays). A value
// the profile cannot store whole records nothing.
RecordResult RecordFieldValue(const ProfileView& profile, const RecordedForm& form, const RecordedField& field,
                              const SiteIconFetch& fetchIcon);

// ondrop: a link to `draggedKey` when it is not empty (".value" goes), else the dropped text as ".value"
// (".name" goes); a text the profile cannot store whole records nothing.
RecordResult RecordDrop(const ProfileView& profile, const RecordedForm& form, const std::string& fieldKey,
                        const std::string& type, const std::string& text, const std::string& draggedKey,
                        const SiteIconFetch& fetchIcon);

// onsubmit: the form's count one up, the site's count raised to it when lower, and the field that was being
// edited, if any, recorded as at onblur (a value the profile cannot store whole leaves the field out). Counts
// stop at the largest integer.
RecordResult RecordSubmit(const ProfileView& profile, const RecordedForm& form,
                          const std::optional<RecordedField>& field, const SiteIconFetch& fetchIcon);

} // namespace ovra
