#include "platform/window/RunFolder.h"

#include "platform/window/WindowTypes.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace ovra::detail {

std::string RunFolder(const std::string& root) {
    const std::string dir = root + "run";
    if (::mkdir(root.c_str(), 0755) != 0 && errno != EEXIST)
        throw WindowError("cannot create the machine root '" + root + "': " + std::strerror(errno));
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        throw WindowError("cannot create the run folder '" + dir + "': " + std::strerror(errno));
    struct stat st {};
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
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        throw WindowError("the socket path '" + path + "' is too long for a Unix socket");
    return path;
}

unsigned long long ProcessStartTime(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return 0;
    // The command name in parentheses may hold blanks; the fields after it are plain numbers.
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // A process that has ended but not been reaped yet (state Z or X) is gone for us.
    if (close + 2 < line.size() && (line[close + 2] == 'Z' || line[close + 2] == 'X'))
        return 0;
    // Field 22 of the whole line is the start time; fields after ")" start at number 3.
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22)
            return std::stoull(field);
    return 0;
}

bool ProcessAlive(pid_t pid, unsigned long long startTime) {
    return pid > 0 && ProcessStartTime(pid) == startTime;
}

void WipeBytes(std::string& bytes) {
    ::explicit_bzero(bytes.data(), bytes.size());
}

} // namespace ovra::detail
