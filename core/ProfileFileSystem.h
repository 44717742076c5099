#pragma once
// The file operations of the profile commands and of their completion after a crash, behind one seam so that
// tests can make any of them fail.

#include <string>
#include <string_view>

namespace ovra {

class ProfileFileSystem {
public:
    virtual ~ProfileFileSystem() = default;

    [[nodiscard]] virtual bool Exists(const std::string& path) const;
    // Throws naming the file when it cannot be read.
    [[nodiscard]] virtual std::string Read(const std::string& path) const;
    // Replaces the file atomically; throws naming the file, the old content then stays.
    virtual void Write(const std::string& path, std::string_view bytes);
    // Moves a file to a name that must not exist yet; throws naming both when it cannot (an existing target
    // included), and nothing moved then.
    virtual void RenameNoReplace(const std::string& from, const std::string& to);
    // Moves a file over another in one step (the target, when it exists, is replaced); throws naming both.
    virtual void Replace(const std::string& from, const std::string& to);
    // Throws naming the file when it exists and cannot be removed.
    virtual void Remove(const std::string& path);
};

// The real files.
[[nodiscard]] ProfileFileSystem& RealProfileFiles();

} // namespace ovra
