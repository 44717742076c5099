/*
 * Routes each profile file operation to the platform file helpers, or, for the move that must not
 * overwrite, straight to the Linux system call, and turns each failure into a std::runtime_error
 * naming the files and the system's error text; RealProfileFiles hands out one shared instance for
 * the real folder.
 */
#include "core/ProfileFileSystem.h"

#include "platform/fs/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>

namespace ovra {

bool ProfileFileSystem::Exists(const std::string& path) const {
    return FileExists(path);
}

std::string ProfileFileSystem::Read(const std::string& path) const {
    return ReadFileBytes(path);
}

void ProfileFileSystem::Write(const std::string& path, std::string_view bytes) {
    WriteFileAtomic(path, bytes);
}

void ProfileFileSystem::RenameNoReplace(const std::string& from, const std::string& to) {
    // One system call that refuses an existing target, so no other writer can slip a file in between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        throw std::runtime_error("cannot rename '" + from + "' to '" + to + "': " + std::strerror(errno));
}

void ProfileFileSystem::Replace(const std::string& from, const std::string& to) {
    if (!RenameFile(from, to))
        throw std::runtime_error("cannot rename '" + from + "' to '" + to + "': " + std::strerror(errno));
}

void ProfileFileSystem::Remove(const std::string& path) {
    // A file that is already missing counts as removed, so removing the same file twice does not
    // throw.
    if (!RemoveFile(path) && errno != ENOENT)
        throw std::runtime_error("cannot delete '" + path + "': " + std::strerror(errno));
}

ProfileFileSystem& RealProfileFiles() {
    static ProfileFileSystem files;
    return files;
}

} // namespace ovra
