#pragma once
// Folders that must stay out of other users' hands: the machine root (the registry, the run folder) and the
// installation folder (the programs, the language files, the profiles). A user who may write to such a folder
// may rename or replace what it holds, so the system refuses to work in it.

#include <string>
#include <string_view>

namespace ovra {

// Throws std::runtime_error naming the folder and the fix when `folder` exists and another user may change
// what it holds: it belongs to another user, or its group or others may write to it. `role` names the folder
// in the message ("the machine root"). A missing folder passes: the system makes its folders owner-only.
void CheckPrivateFolder(const std::string& folder, std::string_view role);

} // namespace ovra
