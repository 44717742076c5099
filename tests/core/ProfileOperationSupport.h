#pragma once
// What Profiles does to a profile, for the tests of the windows that race it: the operation under its locks,
// all or nothing, without the notification that follows it (still on its way to the windows).

#include "core/ProfileName.h"
#include "core/ProfileOperation.h"
#include "platform/fs/Files.h"

#include <optional>
#include <string>

namespace ovra::test {

inline void RunProfileOperation(const ProfileOperation& operation) {
    const ProfileOperationLock operationLock;
    const QuickFormsLock oldName(operation.name);
    std::optional<QuickFormsLock> newName;
    if (!operation.newName.empty())
        newName.emplace(operation.newName);
    BeginProfileOperation(operation);
    ProfileFileSystem files;
    CompleteProfileOperation(operation, files);
}

// A lock or unlock of a profile that has no quick-form files: its file replaced by `text`.
inline void ReplaceProfileFile(const std::string& name, const std::string& text) {
    const std::string staged = StagedPath(ProfileFilePath(name));
    WriteFileAtomic(staged, text);
    RunProfileOperation({ProfileOperationKind::Lock, name, "", {staged}});
}

} // namespace ovra::test
