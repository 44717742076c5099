#include "platform/fs/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/file.h>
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

constexpr std::string_view kTemporaryMark = ".tmp";

// A new file beside `path` for its next content. It is made owner-only whatever the umask and locked before
// a byte is written: the lock tells a later writer that this temporary is still in use. The name is unique by process
// and counter; O_EXCL never takes over a file left by a process that died.
int CreateTemporary(const std::string& path, std::string& tmp) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 1000; ++attempt) {
        tmp = path + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        if (::flock(fd, LOCK_EX) != 0 || ::fchmod(fd, 0600) != 0) {
            const int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = err;
            return -1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// The process id in a temporary's name "<file>.tmp<pid>-<n>", or 0 when the name is no temporary of it.
pid_t TemporaryOwner(std::string_view name, std::string_view fileName) {
    if (!name.starts_with(fileName) || !name.substr(fileName.size()).starts_with(kTemporaryMark))
        return 0;
    const std::string_view rest = name.substr(fileName.size() + kTemporaryMark.size());
    const auto dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size())
        return 0;
    const auto digits = [](std::string_view t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)))
        return 0;
    pid_t pid = 0;
    std::from_chars(rest.data(), rest.data() + dash, pid);
    return pid;
}

// A temporary counts as left behind only when its writer process is gone and nobody holds its lock, so a
// live writer's file (even one with a recycled process id) always stays.
void RemoveIfLeftBehind(const std::string& tmp, pid_t owner) {
    if (owner <= 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH)
        return;
    const int fd = ::open(tmp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(tmp.c_str());
    ::close(fd);
}

} // namespace

void RemoveLeftTemporaries(const std::string& path) {
    const std::string folder = ExtractFilePath(path);
    const std::string fileName = ExtractFileName(path);
    for (const std::string& name : ListDirectory(folder.empty() ? "." : folder))
        RemoveIfLeftBehind(folder + name, TemporaryOwner(name, fileName));
}

void RemoveLeftTemporariesIn(const std::string& folder) {
    for (const std::string& name : ListDirectory(folder)) {
        const std::size_t mark = name.rfind(kTemporaryMark);
        if (mark != std::string::npos && mark > 0)
            RemoveIfLeftBehind(folder + name, TemporaryOwner(name, std::string_view(name).substr(0, mark)));
    }
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void ForceDirectories(const std::string& path) {
    // Every folder made here is owner-only: the system's folders hold profile data and the registry.
    std::string partial;
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t slash = path.find('/', at);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        partial = path.substr(0, end);
        at = end + 1;
        if (partial.empty() || partial.ends_with('/') || DirectoryExists(partial))
            continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && !(errno == EEXIST && DirectoryExists(partial)))
            throw FileError("create folder", partial, errno);
    }
    if (!DirectoryExists(path))
        throw FileError("create folder", path, ENOTDIR);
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
    if (path.empty() || path.back() == '/')
        throw std::runtime_error("cannot write '" + path + "': no file name");
    RemoveLeftTemporaries(path);
    // Whatever the file being replaced allowed, what the system writes is its owner's alone.
    std::string tmp;
    int fd = CreateTemporary(path, tmp);
    if (fd < 0)
        throw FileError("write", path, errno);
    try {
        WriteAll(fd, bytes, path);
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

bool RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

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
