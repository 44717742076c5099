/*
 * Picks the machine root from the environment again at each call and falls back in order. Empty
 * variables count as unset, and a missing HOME falls back to /tmp.
 */
#include "platform/fs/MachineRoot.h"

#include <cstdlib>

namespace ovra {
namespace {
// Adds a slash only when it is missing: "/x" becomes "/x/", "/x/" stays as it is, and "" becomes
// "/".
std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}
} // namespace

std::string MachineRoot() {
    if (const char* root = std::getenv("OVRA_ROOT"); root && *root)
        return WithSlash(root);
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return WithSlash(std::string(data) + "/ovrascribe");
    const char* home = std::getenv("HOME");
    return WithSlash(std::string(home && *home ? home : "/tmp") + "/.local/share/ovrascribe");
}

} // namespace ovra
