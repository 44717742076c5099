#include "platform/fs/FileLock.h"

#include "platform/fs/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ovra {

namespace {

[[noreturn]] void Fail(const std::string& path, int err) {
    throw std::runtime_error("cannot lock '" + path + "': " + std::strerror(err));
}

} // namespace

FileLock::FileLock(const std::string& path) : m_lockPath(path + ".lock") {
    // The holder removes the lock file as it lets go, so a lock taken on a file that has meanwhile been removed
    // (or replaced by a newer one) guards nothing: take it again on the file the name now shows.
    for (;;) {
        m_fd = ::open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            Fail(path, errno);
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                const int err = errno;
                ::close(m_fd);
                Fail(path, err);
            }
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(m_fd, &held) == 0 && ::stat(m_lockPath.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return;
        ::close(m_fd);
    }
}

FileLock::~FileLock() {
    if (m_fd < 0)
        return;
    // Removed while still held, so no one else can hold this file at that moment: a waiter on it finds it gone
    // and takes a new one. Nothing is left beside the data file, also when that file is deleted or renamed.
    (void)::unlink(m_lockPath.c_str());
    ::close(m_fd); // closing releases the flock
}

void RemoveLeftLockFiles(const std::string& folder) {
    for (const std::string& name : ListDirectory(folder)) {
        if (!name.ends_with(".lock"))
            continue;
        const std::string path = folder + name;
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        // Held while removed, as the destructor does: a waiter on it finds it gone and takes a new one.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            (void)::unlink(path.c_str());
        ::close(fd);
    }
}

} // namespace ovra
