#include "platform/window/NamedMutex.h"

#include "platform/fs/MachineRoot.h"
#include "platform/window/RunFolder.h"
#include "platform/window/WindowTypes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ovra {
namespace {

// The name becomes a file name: anything but letters, digits, "-" and "_" is written as %XX, so no name can
// reach outside the run folder.
std::string FileNameOf(std::string_view name) {
    std::string out = "mutex-";
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_') {
            out += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", u);
            out += hex;
        }
    }
    return out;
}

} // namespace

NamedMutex::NamedMutex(std::string_view name) {
    const std::string path = detail::RunFolder(MachineRoot()) + FileNameOf(name);
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        throw WindowError("cannot create the mutex '" + std::string(name) + "': " + std::strerror(errno));
    // The kernel drops the lock when the owner ends, however it ends.
    m_owned = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

NamedMutex::~NamedMutex() {
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace ovra
