#include "platform/fs/FileCopy.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ovra {

namespace {

// The whole content from a descriptor into another; false on any short or failed write.
bool CopyContent(int in, int out) {
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno != EINTR)
                return false;
            done += put > 0 ? put : 0;
        }
    }
}

// Renames without replacing: a hard link fails when the target exists, then the old name goes.
bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

} // namespace

bool CopyFile(const std::string& from, const std::string& to, IfExists ifExists) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    // The copy is written beside the target under a temporary name and then put in place whole.
    const auto slash = to.rfind('/');
    std::string temporary = (slash == std::string::npos ? std::string() : to.substr(0, slash + 1)) + ".copy-XXXXXX";
    const int out = ::mkstemp(temporary.data());
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = CopyContent(in, out) && ::fchmod(out, 0600) == 0 && ::fsync(out) == 0;
    ::close(in);
    ok = ::close(out) == 0 && ok;
    if (ok)
        ok = ifExists == IfExists::Replace ? ::rename(temporary.c_str(), to.c_str()) == 0
                                           : RenameNoReplace(temporary, to);
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

bool MoveFile(const std::string& from, const std::string& to, IfExists ifExists) {
    return ifExists == IfExists::Replace ? ::rename(from.c_str(), to.c_str()) == 0 : RenameNoReplace(from, to);
}

} // namespace ovra
