#pragma once
// File routines of the core: sizes, listing a folder by mask, the icon-file test and program versions.

#include <cstdint>
#include <string>
#include <vector>

namespace ovra {

// Size in bytes, or -1 when the file is missing or cannot be opened for reading and writing.
[[nodiscard]] std::int64_t GetFileSizeByName(const std::string& fileName);

// Fills `list` (cleared first) with the names of the entries of folder + mask ("*" and "?" wildcards, "*.*"
// for every name), hidden ones included, in the order the system delivers them. Folders, "." and ".."
// among them, are added only with IncludeFolders::Yes. The folder is taken as given: without its trailing
// "/" its last part becomes part of the mask.
enum class IncludeFolders { No, Yes };
void FindFiles(std::vector<std::string>& list, const std::string& folder, const std::string& mask,
               IncludeFolders folders);

// The canonical form of an existing folder, ending in "/"; empty when the system cannot resolve it.
[[nodiscard]] std::string GetShortPath(const std::string& path);

// True for a file of at least six bytes whose header reads reserved 0, type 1 (icon), count 1 or more.
// Throws std::runtime_error naming the file when such a file cannot be opened for reading.
[[nodiscard]] bool IsIconFile(const std::string& fileName);

// The version a program file carries ("1.0.0.0"), or "1.0" when it is missing or carries none. An empty
// name stands for the running program.
[[nodiscard]] std::string GetFileVersion(const std::string& fileName);

} // namespace ovra
