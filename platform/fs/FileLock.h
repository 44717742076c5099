#pragma once
// An exclusive lock on a lock file beside a data file, held across processes for the life of the object.

#include <string>

namespace ovra {

class FileLock {
public:
    // Blocks until the lock on `path` + ".lock" is held; throws std::runtime_error when the lock file cannot be
    // created. The destructor removes the lock file and releases the lock; the kernel releases it if the
    // process dies (the file then stays until the next holder lets go).
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    std::string m_lockPath;
    int m_fd = -1;
};

// Removes the lock files in a folder (ending in "/") that nobody holds, as a holder does when it lets go: those
// of processes that were killed. A lock file that is held stays.
void RemoveLeftLockFiles(const std::string& folder);

} // namespace ovra
