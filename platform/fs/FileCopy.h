#pragma once
// Copying and moving a file, with a choice of what happens to a file already at the target: kept (the call
// fails) or replaced. A copy appears whole or not at all and is owner-only (0600), whatever the source's mode.

#include <string>

namespace ovra {

enum class IfExists { Keep, Replace };

// False when the source cannot be read, the target cannot be written, or (Keep) a target exists; an existing
// target kept is left untouched.
[[nodiscard]] bool CopyFile(const std::string& from, const std::string& to, IfExists ifExists);
// Renames within one file system; the same answers as CopyFile. With Keep no other process can slip a file
// in between the test and the rename.
[[nodiscard]] bool MoveFile(const std::string& from, const std::string& to, IfExists ifExists);

} // namespace ovra
