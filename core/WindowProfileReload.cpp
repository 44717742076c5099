#include "core/WindowProfileReload.h"

#include "core/ProfileName.h"
#include "core/ProfileOperation.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"
#include "platform/fs/Files.h"

namespace ovra {

std::optional<ProfileView> ReloadWindowProfile(const std::string& name) {
    TProfile* profile = ThreadProfile();
    if (!profile || profile->FName() != name)
        return std::nullopt;
    RecoverProfileOperations();
    // A profile gone under this name is not loaded: that would also make it stop being current, which is the
    // business of the program that renamed or deleted it.
    if (!FileExists(ProfileFilePath(name)) || !profile->LoadProfile(name))
        return std::nullopt;
    return profile->View();
}

} // namespace ovra
