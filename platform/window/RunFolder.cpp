/*
 * Builds the run folder and the socket paths of one machine root, refusing a folder that is not a
 * real directory of this user or that has any group or other mode bits.
 */
#include "platform/window/RunFolder.h"

#include "platform/fs/Files.h"
#include "platform/window/WindowTypes.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace ovra::detail {

std::string RunFolder(const std::string& root) {
    const std::string dir = root + "run";
    // A fresh account may not have the root's parents yet (~/.local/share).
    try {
        ForceDirectories(root);
    } catch (const std::exception& e) {
        throw WindowError(std::string("cannot create the machine root: ") + e.what());
    }
    // EEXIST is accepted: an existing folder is then judged by the checks below rather than by the
    // mode asked for here.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        throw WindowError("cannot create the run folder '" + dir + "': " + std::strerror(errno));
    struct stat st {};
    // lstat does not follow a symbolic link, so a link in place of the folder fails the S_ISDIR
    // check.
    if (::lstat(dir.c_str(), &st) != 0)
        throw WindowError("cannot read the run folder '" + dir + "': " + std::strerror(errno));
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        throw WindowError("the run folder '" + dir + "' is not a folder of this user");
    if ((st.st_mode & 077) != 0)
        throw WindowError("the run folder '" + dir + "' is open to other users");
    return dir + "/";
}

std::string SocketPath(const std::string& root, pid_t pid) {
    std::string path = root + "run/" + std::to_string(pid) + ".sock";
    // sun_path must also hold the terminating NUL, so a path of exactly its size is refused.
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        throw WindowError("the socket path '" + path + "' is too long for a Unix socket");
    return path;
}

} // namespace ovra::detail
