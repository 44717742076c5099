#pragma once
// What the QuickForms bar changes in its profile's quick-form files: deleting a site (with its forms), a form
// or a field's entries, a title, the ratings of a site, its recording switch and its icon. Values go through
// EncryptValue/DecryptValue of the window's profile, as every reader and writer of these files does.
//
// Each edit is one EditWindowQuickForms under the view the bar holds of the window's profile: an entry that
// another window recorded meanwhile is kept, and a bar whose profile Profiles locked, unlocked, renamed or
// deleted under it writes nothing it believed (StaleProfileError, for the user). Errors of the files raise
// std::runtime_error naming the file.

#include "core/ProfileStamp.h"

#include <optional>
#include <string>

namespace ovra {

// The site's section and the form sections its "f" entries name. The site's icon file stays.
void DeleteQuickFormsSite(const ProfileView& profile, const std::string& site);
// The form's section and its entry `entry` in the section of `site`.
void DeleteQuickFormsForm(const ProfileView& profile, const std::string& site, const std::string& formKey,
                          const std::string& entry);
// Every entry of the field whose ".value" or ".name" key is `entry`: its ".value", ".name", ".type" and
// ".Del"; no key of another field, whatever dots the names hold.
void DeleteQuickFormsField(const ProfileView& profile, const std::string& formKey, const std::string& entry);

enum class TitleOf { Site, Form };
// "ov_title" of the site's or form's section := title.
void SetQuickFormsTitle(const ProfileView& profile, TitleOf what, const std::string& key, const std::string& title);
// "ov_count" := "0" for the site and every form it lists.
void ResetQuickFormsRating(const ProfileView& profile, const std::string& site);
void SetQuickFormsSiteDisabled(const ProfileView& profile, const std::string& site, bool disabled);

// The site's stored icon file name when it is a plain name inside the icon folder (a stored name that
// holds a separator or is "." or ".." names no icon); nullopt otherwise.
[[nodiscard]] std::optional<std::string> SafeIconName(const std::string& stored);
// Repair: deletes the site's icon file (only a plain name inside the icon folder) and stores an empty icon
// name, so the recording fetches the icon again; the file goes only under a current view.
void ClearQuickFormsIcon(const ProfileView& profile, const std::string& site);

} // namespace ovra
