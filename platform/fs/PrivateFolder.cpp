/*
 * Stats the folder and refuses it, with a message naming the role, the folder and the remedy, when
 * the folder belongs to a user other than the effective one or when its group or others may write
 * to it.
 */
#include "platform/fs/PrivateFolder.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace ovra {

void CheckPrivateFolder(const std::string& folder, std::string_view role) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        // A missing folder passes. Any other stat failure throws with the system's reason.
        if (errno == ENOENT)
            return;
        throw std::runtime_error("cannot read " + std::string(role) + " '" + folder + "': " + std::strerror(errno));
    }
    const std::string named = std::string(role) + " '" + folder + "'";
    if (st.st_uid != ::geteuid())
        throw std::runtime_error(named + " belongs to another user: use a folder of your own");
    // Only the write bits count, so a folder that others may read or enter still passes.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        throw std::runtime_error(named + " may be written by other users: make it yours alone with chmod go-w '" +
                                 folder + "'");
}

} // namespace ovra
