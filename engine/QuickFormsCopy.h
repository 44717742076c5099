#pragma once
// Copying a site, or one form of it, from the window's profile into another profile's quick-form files: read
// in clear under the view the bar holds of the window's profile, written under the target's password and the
// target's own view, so that neither a stale bar nor a target that Profiles changed meanwhile gets anything
// written that it did not mean (StaleProfileError, for the user).

#include "core/ProfileStamp.h"
#include "platform/ini/IniFile.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ovra {

// What a copy takes, every value in clear.
struct QuickFormsCopy {
    std::string site;
    IniPairs siteLines;                                  // the site's "ov" keys and the copied "f" entries
    std::vector<std::pair<std::string, IniPairs>> forms; // each copied form's section that exists
    std::optional<std::string> rating;                   // one form copied: its "ov_count", the site's rating
};

// The site's "ov" keys and its forms, or only the form of "f" entry `formEntry`, from the window's profile
// (EditWindowQuickForms). Both files must exist: nullopt when one is missing.
[[nodiscard]] std::optional<QuickFormsCopy> ReadQuickFormsCopy(const ProfileView& window, const std::string& site,
                                                               const std::optional<std::string>& formEntry);

// The view of a copy's target, taken before the profile's existence, lock state and `key` (its password, ""
// when it is not locked) are checked against it: an operation of Profiles after the check makes the view
// stale. Raises StaleProfileError when the profile is not what `key` says, or gone.
[[nodiscard]] ProfileView CopyTargetView(const std::string& target, const std::string& key);

// Writes the copy into the target's files under `key` in one transaction under `target`: the site's "ov_" keys
// overwrite the target's, a form entry the target site lists already is not added again, a new one takes the
// smallest free "f" number when the target has the site and the source's number otherwise; each copied form's
// section replaces the target's. Throws, copying nothing, when a value is too long for a locked target or
// the view is stale.
void WriteQuickFormsCopy(const QuickFormsCopy& copy, const ProfileView& target, const std::string& key);

} // namespace ovra
