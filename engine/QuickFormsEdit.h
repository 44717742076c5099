#pragma once
// What the QuickForms bar changes in a profile's quick-form files: deleting a site (with its forms), a form
// or a field's entries, a title, the ratings of a site, its recording switch and its icon, and copying a
// site or a form into another profile's files under that profile's password. Values go through
// EncryptValue/DecryptValue of the window's profile, as every reader and writer of these files does; a copy
// re-encrypts each value from the source's key to the target's.
//
// Each operation reads and writes a file under its lock in one go (MemIniFile::Modify), so an entry that
// another window recorded meanwhile is kept. Errors of the files raise std::runtime_error naming the file.

#include <optional>
#include <string>

namespace ovra {

// The site's section and the form sections its "f" entries name. The site's icon file stays.
void DeleteQuickFormsSite(const std::string& profile, const std::string& site);
// The form's section and its entry `entry` in the section of `site`.
void DeleteQuickFormsForm(const std::string& profile, const std::string& site, const std::string& formKey,
                          const std::string& entry);
// Every entry of the field whose ".value" or ".name" key is `entry`: its ".value", ".name", ".type" and
// ".Del"; no key of another field, whatever dots the names hold.
void DeleteQuickFormsField(const std::string& profile, const std::string& formKey, const std::string& entry);

enum class TitleOf { Site, Form };
// "ov_title" of the site's or form's section := title.
void SetQuickFormsTitle(const std::string& profile, TitleOf what, const std::string& key, const std::string& title);
// "ov_count" := "0" for the site and every form it lists.
void ResetQuickFormsRating(const std::string& profile, const std::string& site);
void SetQuickFormsSiteDisabled(const std::string& profile, const std::string& site, bool disabled);

// The site's stored icon file name when it is a plain name inside the icon folder (a stored name that
// holds a separator or is "." or ".." names no icon); nullopt otherwise.
[[nodiscard]] std::optional<std::string> SafeIconName(const std::string& stored);
// Repair: deletes the site's icon file (only a plain name inside the icon folder) and stores an empty icon
// name, so the recording fetches the icon again.
void ClearQuickFormsIcon(const std::string& profile, const std::string& site);

// What a copy takes: a whole site, or one form of it by its "f" entry.
struct QuickFormsCopy {
    std::string sourceProfile;
    std::string sourceKey; // the source profile's password, "" when it is not locked
    std::string targetProfile;
    std::string targetKey; // the target profile's password, "" when it is not locked
    std::string site;
    std::optional<std::string> formEntry; // set: only this form of the site
};
// Copies the site's "ov_" keys (overwriting the target's) and its forms (or the one form): a form entry the
// target site lists already is not added again, a new one takes the smallest free "f" number when the target
// has the site and the source's number otherwise; each copied form's section replaces the target's. A copied
// form gives the target site its rating. Both source files must exist: false when one is missing, nothing
// copied. Throws, copying nothing, when a value is too long for a locked target. The forms file is written before the
// sites file, so a failure never leaves an entry without its form.
bool CopyQuickForms(const QuickFormsCopy& copy);

} // namespace ovra
