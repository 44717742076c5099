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

// Whether `path` still names the file open as `fd`. A lock file is only ever removed by the one holding its
// lock, so while this process holds the lock on `fd` and the name points at it, the name stays.
bool NamesHeldFile(int fd, const std::string& path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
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
        if (NamesHeldFile(m_fd, m_lockPath))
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
        // Held while removed, as the destructor does: a waiter on it finds it gone and takes a new one. Between
        // the open and the lock its holder may have let go and removed it, and another made the name anew and
        // holds that: only the file locked here may go.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && NamesHeldFile(fd, path))
            (void)::unlink(path.c_str());
        ::close(fd);
    }
}

} // namespace ovra
