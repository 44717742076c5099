#include "core/ProfileName.h"

#include "core/ProfileFormat.h"
#include "core/StartupPaths.h"

#include <algorithm>
#include <stdexcept>

namespace ovra {

bool IsSafeProfileName(std::string_view name) {
    if (name.empty() || name.front() == '.')
        return false;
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

} // namespace ovra
