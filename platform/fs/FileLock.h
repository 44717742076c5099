#pragma once
// An exclusive lock on a lock file beside a data file, held across processes for the life of the object.

#include <string>

namespace ovra {

class FileLock {
public:
    // Blocks until the lock on `path` + ".lock" is held; throws std::runtime_error when the lock file cannot be
    // created. The lock is released by the destructor, and by the kernel if the process dies.
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd = -1;
};

} // namespace ovra
