#pragma once
// A window whose view of its profile went out of date (ProfileStamp.h) loads the profile again before it
// writes, rather than writing what it believed.

#include "core/ProfileStamp.h"

#include <string>

namespace ovra {

// Whether a window that loads its profile again follows it to the name Profiles renamed it to.
enum class ProfileRenames { Follow, Refuse };

// Finishes an operation that a killed program left half done, then loads the window's profile (ThreadProfile)
// again when it is `name`: under that name, or (when `renames` is Follow) under the name that Profiles renamed it
// to since; a profile that is now locked asks for its password. Answers the new view of the loaded profile.
// Raises StaleProfileError, whose text is for the user, when the window holds another profile, the profile was
// deleted (or renamed, when refused), an operation on it could not be finished, or it is locked and its
// password was not given.
[[nodiscard]] ProfileView ReloadWindowProfile(const std::string& name, ProfileRenames renames);

} // namespace ovra
