#pragma once
// The generation stamp of a profile: a mark in the registry that Profiles renews, under the profile's
// quick-form locks, with every lock, unlock, rename and delete. A writer of the quick-form files keeps the
// stamp it read when it loaded the profile and compares it, under the same locks, before it writes: a changed
// stamp means its idea of the profile (its name, locked or not, the key) may be out of date.
//
//   stamp S --operation begins--> busy --operation completed (or finished at start-up)--> new stamp S'
//                                      \--rename completed--> new stamp S' that names the new name
//
// A busy stamp never matches: a writer that read it waits for the operation and loads the profile again. The
// stamp a rename leaves under the old name tells a writer of the old name where the profile went.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ovra {

// What a writer believes of its profile: the name and the stamp read before the profile was loaded.
struct ProfileView {
    std::string name;
    std::string stamp;
    bool operator==(const ProfileView&) const = default;
};

// The profile's stamp as stored now; empty for a profile that no operation has touched yet. Throws
// RegistryError when the registry cannot be read.
[[nodiscard]] std::string ReadProfileStamp(std::string_view name);
// The view a writer has of the profile as it stands now.
[[nodiscard]] ProfileView CurrentProfileView(std::string_view name);
// True when a writer holding `view` may write now: the stamp is the same and no operation is under way.
[[nodiscard]] bool ProfileViewIsCurrent(const ProfileView& view);

// True while an operation on the profile is under way, or after one that could not be finished.
[[nodiscard]] bool ProfileIsBusy(std::string_view name);
// The name the last rename of `name` gave the profile, when its stamp says so.
[[nodiscard]] std::optional<std::string> ProfileRenamedTo(std::string_view name);

// For the profile operations, under the profile's quick-form locks: the profile is being changed, or the
// change is complete and every view taken before is out of date; for a rename, the old name's new stamp also
// names `newName`. Throw RegistryError.
void MarkProfileBusy(std::string_view name);
void RenewProfileStamp(std::string_view name);
void MarkProfileRenamed(std::string_view name, std::string_view newName);

// A writer's view of the profile is out of date and it could not write under a current one: nothing was
// written. The text says why, for the user.
class StaleProfileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace ovra
