#pragma once
// The locks of a profile's two quick-form files, always taken sites before forms: every writer of those files
// holds them while it reads and writes, and the profile operations hold them from start to end.

#include "platform/fs/FileLock.h"

#include <string_view>

namespace ovra {

class QuickFormsLock {
public:
    // Blocks until both are held; throws std::invalid_argument for a name that could leave the profiles
    // folder, std::runtime_error when a lock file cannot be made.
    explicit QuickFormsLock(std::string_view profile);

private:
    FileLock m_sites;
    FileLock m_forms;
};

} // namespace ovra
