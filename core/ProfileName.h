#pragma once
// Profile names become file names in the profiles folder, so a name that could reach outside it is refused.

#include <string>
#include <string_view>

namespace ovra {

// True for a name that stays inside the profiles folder: not empty, no leading dot (".", ".." and hidden
// files), no "/" or "\", no control character.
[[nodiscard]] bool IsSafeProfileName(std::string_view name);

// The ProfileFile of a profile: ProfilesPath + name + ".ini". Throws std::invalid_argument naming the profile
// when the name is not safe.
[[nodiscard]] std::string ProfileFilePath(std::string_view name);

} // namespace ovra
