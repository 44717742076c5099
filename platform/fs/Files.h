#pragma once
// Files and folders: existence, reading, atomic replacement, listing. Paths use "/" as separator.

#include <string>
#include <string_view>
#include <vector>

namespace ovra {

[[nodiscard]] bool FileExists(const std::string& path);
[[nodiscard]] bool DirectoryExists(const std::string& path);
// Creates the folder and every missing parent, owner-only (0700); throws std::runtime_error naming the
// folder on failure.
void ForceDirectories(const std::string& path);

// Whole file as bytes; throws std::runtime_error ("cannot read '<path>': <reason>").
[[nodiscard]] std::string ReadFileBytes(const std::string& path);
// Replaces the file atomically: a temporary file beside it is written, flushed and renamed over it, so a
// reader sees the old or the new content, never a torn one. Throws on failure; the old file then stays.
// The file is owner-only (0600) afterwards, whatever the umask or the mode of the file it replaces, and so is
// the temporary from its creation. Temporaries of this file that a killed writer left behind are removed first.
void WriteFileAtomic(const std::string& path, std::string_view bytes);

// Removes the temporaries that writers of the file killed in mid-write left behind (a live writer's stays),
// and those of every file of a folder (which ends in "/").
void RemoveLeftTemporaries(const std::string& path);
void RemoveLeftTemporariesIn(const std::string& folder);

// Returns false when the file could not be removed or renamed (the caller decides).
[[nodiscard]] bool RemoveFile(const std::string& path);
[[nodiscard]] bool RenameFile(const std::string& from, const std::string& to);

// Names (not paths) of the entries of a folder, sorted; empty when the folder cannot be read.
[[nodiscard]] std::vector<std::string> ListDirectory(const std::string& path);

// The folder of a path, with its trailing "/" ("a/b/c.ini" -> "a/b/"), empty when there is none.
[[nodiscard]] std::string ExtractFilePath(std::string_view path);
// The last component of a path ("a/b/c.ini" -> "c.ini").
[[nodiscard]] std::string ExtractFileName(std::string_view path);

} // namespace ovra
