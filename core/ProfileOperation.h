#pragma once
// The operations of Profiles that change a profile's files and registry entries together (lock and unlock,
// rename, delete), all or nothing also when the process dies in the middle. Before its first change an
// operation writes an intent record (the file ".profile-operation" in the profiles folder, written atomically
// and flushed) and marks its profiles busy (ProfileStamp.h); after its last change it renews their stamps and
// removes the record. The next start of any program of the system finds a record left by a process that died
// and carries the operation through (or, when its first file step cannot be made, back), so every step is
// idempotent:
//
//   Lock    the new files were written beside the old ones first ("<file>.staged", listed in the record);
//           each staged file replaces its file. Back: only while every staged file is still there.
//   Rename  each file of the old name that the new name does not have is moved to it; then the registry's
//           list and the current profile follow. Back: every file is moved to the old name again.
//   Delete  the profile file, then the quick-form files, their staged copies and the temporaries killed
//           writers left; then the registry's list and the current profile.
//
// Locks: the operation lock of the profiles folder, then the quick-form locks of each profile named (old name
// before new), held from before the record is written until it is removed. The add-on's writers take only
// the quick-form locks.

#include "core/ProfileFileSystem.h"
#include "core/QuickFormsLock.h"

#include <optional>
#include <string>
#include <vector>

namespace ovra {

enum class ProfileOperationKind { Lock, Rename, Delete };

struct ProfileOperation {
    ProfileOperationKind kind = ProfileOperationKind::Lock;
    std::string name;
    std::string newName = {};             // Rename
    std::vector<std::string> staged = {}; // Lock: the staged files, beside the files they replace
};

// The staged copy of a profile file: `path` + ".staged".
[[nodiscard]] std::string StagedPath(const std::string& path);

// The operation lock of the profiles folder, held across processes for the life of the object.
class ProfileOperationLock {
public:
    ProfileOperationLock();

private:
    FileLock m_lock;
};

// Writes the record and marks the profiles busy. Throws naming what failed; then nothing has changed (the
// record is removed again).
void BeginProfileOperation(const ProfileOperation& operation);

// Carries the operation through from wherever it stands, renews the stamps and removes the record. When its
// first file step cannot be made the operation is taken back instead (as far as that is sound) and the error
// passes on; when a later step fails the record stays for the next start and the error passes on. Files that
// a delete could not remove are named in the error raised after the delete is complete.
void CompleteProfileOperation(const ProfileOperation& operation, ProfileFileSystem& files);

// The record left by a process that died, when there is one.
[[nodiscard]] std::optional<ProfileOperation> PendingProfileOperation();

// The core's start-up: under the operation lock, completes a pending operation (taking its quick-form locks)
// and removes what killed processes left in the profiles folder: staged files of no operation, writers'
// temporaries and lock files nobody holds. Failures are reported on standard error, not raised: a start is never
// stopped by them.
void RecoverProfileOperations();

// The operation lock for a reader of the profiles, taken once an operation that a killed program left is
// completed (failures reported on standard error); none without a profiles folder, where no operation runs.
// What is read under it is of one state of the profiles, not of an operation half done. Nothing that notifies
// or asks the user may run under it. Throws when the lock cannot be had.
class SettledProfilesLock {
public:
    SettledProfilesLock();

private:
    std::optional<ProfileOperationLock> m_lock;
};

// Where the profile that a window knew as `name` is now, looked up under a SettledProfilesLock: `name`, or the
// name that renames since gave it (ProfileRenamedTo); nullopt when it was deleted. An operation on it that could
// not be completed raises StaleProfileError. Throws when the lock cannot be had.
[[nodiscard]] std::optional<std::string> LocateProfile(const std::string& name);

// What a window does on finding the file of `name` gone, under a SettledProfilesLock: the name leaves the
// registry's list and stops being the current profile, unless the file is back (a rename taken back) or the
// setting names another profile: a window that found the file gone as Profiles renamed it never unsets the
// profile Profiles just made current.
void ForgetMissingProfile(const std::string& name);

} // namespace ovra
