#include "platform/fs/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ovra {
namespace {

std::runtime_error FileError(const char* what, const std::string& path, int err) {
    return std::runtime_error(std::string("cannot ") + what + " '" + path + "': " + std::strerror(err));
}

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw FileError("write", path, errno);
        }
        done += static_cast<size_t>(n);
    }
}

// A new file beside `path` for its next content, created like any new file (0666 less the umask, which is
// never changed: other threads create files meanwhile). The name is unique by process and counter; O_EXCL
// never takes over a file left by a process that died.
int CreateTemporary(const std::string& path, std::string& tmp) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 1000; ++attempt) {
        tmp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void ForceDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec && !DirectoryExists(path))
        throw std::runtime_error("cannot create folder '" + path + "': " + ec.message());
}

std::string ReadFileBytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError("read", path, errno);
    std::string out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            throw FileError("read", path, err);
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

void WriteFileAtomic(const std::string& path, std::string_view bytes) {
    std::string tmp;
    int fd = CreateTemporary(path, tmp);
    if (fd < 0)
        throw FileError("write", path, errno);
    try {
        WriteAll(fd, bytes, path);
        // Keep the permissions of the file being replaced; a new file keeps those it was created with.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0)
            ::fchmod(fd, st.st_mode & 07777);
        if (::fsync(fd) != 0)
            throw FileError("flush", path, errno);
        // The descriptor is gone after close even when it fails; closing it twice could close another
        // thread's file.
        const int closed = ::close(std::exchange(fd, -1));
        if (closed != 0)
            throw FileError("write", path, errno);
    } catch (...) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        throw FileError("replace", path, err);
    }
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

std::vector<std::string> ListDirectory(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(path, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ExtractFilePath(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string ExtractFileName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace ovra
