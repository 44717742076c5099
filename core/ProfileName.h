#pragma once
// Profile names become file names in the profiles folder, so a name that could reach outside it is refused.

#include <string>
#include <string_view>
#include <vector>

namespace ovra {

// True for a name that stays inside the profiles folder: not empty, no leading dot (".", ".." and hidden
// files), no "/" or "\", no control character.
[[nodiscard]] bool IsSafeProfileName(std::string_view name);

// The ProfileFile of a profile: ProfilesPath + name + ".ini". Throws std::invalid_argument naming the profile
// when the name is not safe.
[[nodiscard]] std::string ProfileFilePath(std::string_view name);

inline constexpr std::string_view kSitesFileExt = ".ovd";
inline constexpr std::string_view kFormsFileExt = ".ovf";

// The quick-form files of a profile: ProfilesPath + name + ".ovd" (sites) or ".ovf" (forms). Throw
// std::invalid_argument for a name that could leave the folder.
[[nodiscard]] std::string SitesFileName(std::string_view profile);
[[nodiscard]] std::string FormsFileName(std::string_view profile);

// The three files of a profile, the profile file first.
[[nodiscard]] std::vector<std::string> ProfileFiles(std::string_view name);

} // namespace ovra
