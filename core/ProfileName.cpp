/*
 * Turns profile names into the paths of the profile file and its two quick-form files in the
 * profiles folder. Each name is checked before a path is built, so no path comes from a name that
 * could point elsewhere.
 */
#include "core/ProfileName.h"

#include "core/ProfileFormat.h"
#include "core/StartupPaths.h"

#include <algorithm>
#include <stdexcept>

namespace ovra {

bool IsSafeProfileName(std::string_view name) {
    if (name.empty() || name.front() == '.')
        return false;
    // Checked byte by byte, so the bytes of UTF-8 multibyte characters (0x80 and above) pass,
    // while a tab, any other byte below 0x20, or 0x7F refuses the whole name.
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
    });
}

std::string ProfileFilePath(std::string_view name) {
    if (!IsSafeProfileName(name))
        throw std::invalid_argument("profile name '" + std::string(name) +
                                    "' refused: a profile name must not be empty, start with a dot or hold a path "
                                    "separator or a control character");
    return InstalledFile(ProfilesPath(), std::string(name) + std::string(kProfileFileExt));
}

namespace {

std::string StoreFileName(std::string_view profile, std::string_view extension) {
    if (!IsSafeProfileName(profile))
        throw std::invalid_argument("profile name '" + std::string(profile) +
                                    "' refused for its quick-form files: it could name a file outside the "
                                    "profiles folder");
    return InstalledFile(ProfilesPath(), std::string(profile) + std::string(extension));
}

} // namespace

std::string SitesFileName(std::string_view profile) {
    return StoreFileName(profile, kSitesFileExt);
}

std::string FormsFileName(std::string_view profile) {
    return StoreFileName(profile, kFormsFileExt);
}

// Throws for an unsafe name before anything is returned, since the first path already goes through
// ProfileFilePath.
std::vector<std::string> ProfileFiles(std::string_view name) {
    return {ProfileFilePath(name), SitesFileName(name), FormsFileName(name)};
}

} // namespace ovra
