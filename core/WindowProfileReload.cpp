/*
 * Reloads the current window's profile under the name it now has in the registry, following a
 * rename when allowed and looking again when the file vanishes mid-load.
 */
#include "core/WindowProfileReload.h"

#include "core/ProfileName.h"
#include "core/ProfileOperation.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"
#include "platform/fs/Files.h"

namespace ovra {

ProfileView ReloadWindowProfile(const std::string& name, ProfileRenames renames) {
    TProfile* profile = ThreadProfile();
    if (!profile || profile->FName() != name)
        throw StaleProfileError("this window holds another profile than '" + name + "' now");
    // Loops until a load succeeds or an error is thrown: LoadProfile answers false both for a
    // refused password and for a file gone during the load, and only whether the file still exists
    // tells the two apart.
    for (;;) {
        const auto now = LocateProfile(name);
        if (!now)
            throw StaleProfileError("the profile '" + name + "' was deleted in Profiles");
        if (*now != name && renames == ProfileRenames::Refuse)
            throw StaleProfileError("the profile '" + name + "' was renamed to '" + *now + "' in Profiles");
        if (profile->LoadProfile(*now))
            return profile->View();
        if (FileExists(ProfileFilePath(*now)))
            throw StaleProfileError("the profile '" + *now + "' is locked and its password was not given");
        // Renamed or deleted as it was being loaded: where is it now?
    }
}

} // namespace ovra
