#pragma once
// Version information carried inside our own program and library files.
//
// Linux files carry no version resource, so every binary that links this library carries one record of its
// own: a fixed marker followed by the product version compiled in ("1.0.0.0"). Reading a file's version
// looks for that record in the file.

#include <optional>
#include <string>

namespace ovra {

// The version of the file's record, four decimal parts joined by "."; none when the file is missing,
// unreadable or carries no record.
[[nodiscard]] std::optional<std::string> ReadFileVersion(const std::string& fileName);

// The version compiled into this binary.
[[nodiscard]] std::string OwnFileVersion();

} // namespace ovra
