#pragma once
// The machine root's run folder, <root>/run/: the processes' sockets and the named mutexes live there. It is
// private to its user (mode 0700), so no other user can plant or reach a socket in it.

#include <string>
#include <sys/types.h>

namespace ovra::detail {

// Creates <root>/run/ with mode 0700 when missing and returns it, ending in "/". Throws WindowError when it
// belongs to another user or is open to others.
[[nodiscard]] std::string RunFolder(const std::string& root);
// The socket on which process `pid` serves its windows.
[[nodiscard]] std::string SocketPath(const std::string& root, pid_t pid);

} // namespace ovra::detail
