/*
 * Implements the core's file routines on POSIX calls, with an Fd guard that closes descriptors on
 * every return. FindFiles splits folder plus mask into a directory and an fnmatch pattern and
 * walks the directory with readdir. IsIconFile checks the size, then reads the six-byte header as
 * little-endian words.
 */
#include "core/FileRoutines.h"

#include "core/TextRoutines.h"
#include "platform/shell/FileVersion.h"
#include "platform/shell/SystemInfo.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace ovra {
namespace {

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    [[nodiscard]] int Get() const { return m_fd; }

private:
    int m_fd;
};

bool IsFolder(const std::string& dir, const dirent& entry) {
    // The readdir type is used directly unless it is unknown or a link. Those are resolved with
    // stat, which follows links, so a link to a folder counts as a folder.
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK)
        return entry.d_type == DT_DIR;
    struct stat st {};
    return ::stat((dir + "/" + entry.d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::uint16_t LittleEndian16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

} // namespace

std::int64_t GetFileSizeByName(const std::string& fileName) {
    const Fd fd(::open(fileName.c_str(), O_RDWR | O_CLOEXEC));
    struct stat st {};
    // Folders, devices and other non-regular files also give -1.
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return st.st_size;
}

void FindFiles(std::vector<std::string>& list, const std::string& folder, const std::string& mask,
               IncludeFolders folders) {
    list.clear();
    const std::string pattern = folder + mask;
    const size_t slash = pattern.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : pattern.substr(0, slash));
    std::string nameMask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    // Under fnmatch, "*.*" would require a dot in the name, so it is widened to "*".
    if (nameMask == "*.*")
        nameMask = "*";
    DIR* handle = ::opendir(dir.c_str());
    if (handle == nullptr)
        return;
    while (const dirent* entry = ::readdir(handle)) {
        if (::fnmatch(nameMask.c_str(), entry->d_name, 0) != 0)
            continue;
        if (folders == IncludeFolders::No && IsFolder(dir, *entry))
            continue;
        list.emplace_back(entry->d_name);
    }
    ::closedir(handle);
}

std::string GetShortPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return {};
    return AddBackslash(resolved);
}

bool IsIconFile(const std::string& fileName) {
    // Files shorter than six bytes, or that cannot be opened for reading and writing, give false
    // before any read.
    if (GetFileSizeByName(fileName) < 6)
        return false;
    const Fd fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        throw std::runtime_error("cannot open '" + fileName + "': " + std::strerror(errno));
    unsigned char header[6];
    size_t got = 0;
    // Reads are retried after EINTR, and an early end of file gives false.
    while (got < sizeof header) {
        const ssize_t n = ::read(fd.Get(), header + got, sizeof header - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    // Bytes 00 00 01 00 01 00 pass: reserved 0, type 1, count 1.
    return LittleEndian16(header) == 0 && LittleEndian16(header + 2) == 1 && LittleEndian16(header + 4) >= 1;
}

std::string GetFileVersion(const std::string& fileName) {
    return ReadFileVersion(fileName.empty() ? ExecutableFileName() : fileName).value_or("1.0");
}

} // namespace ovra
