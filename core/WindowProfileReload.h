#pragma once
// A window whose view of its profile went out of date (ProfileStamp.h) loads the profile again before it
// writes, rather than writing what it believed.

#include "core/ProfileStamp.h"

#include <optional>
#include <string>

namespace ovra {

// Finishes an operation that a killed program left half done, then loads the window's profile (ThreadProfile)
// again when it is `name` and its file still exists; a profile that is now locked asks for its password. The
// new view when the profile is loaded; nullopt when the window holds no profile of that name, the profile is
// gone under that name, or its password was not given.
[[nodiscard]] std::optional<ProfileView> ReloadWindowProfile(const std::string& name);

} // namespace ovra
