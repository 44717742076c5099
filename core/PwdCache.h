#pragma once
// The password cache: the passwords of the profiles unlocked in this process, one PwdCacheEntry line
// (profile name, "=", password) each, in the order they were added. Shared by every window of the process.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

// One PwdCacheEntry line: the name is the text before the first "=", the password all that follows it.
struct PwdCacheEntry {
    std::string name;
    std::string password;

    [[nodiscard]] static PwdCacheEntry Parse(std::string_view line);
    [[nodiscard]] std::string Line() const;
};

// Each operation holds the list's lock and calls nothing outside it, so threads may share the cache freely.
// Names match without case; the first match counts; a name has at most one entry.
class PasswordCache {
public:
    PasswordCache() = default;
    ~PasswordCache();
    PasswordCache(const PasswordCache&) = delete;
    PasswordCache& operator=(const PasswordCache&) = delete;

    // The password of the first entry of that name, or nullopt when there is none.
    [[nodiscard]] std::optional<std::string> Lookup(std::string_view name) const;
    // Replaces the password of the first entry of that name, or appends an entry when there is none.
    void Set(std::string_view name, std::string_view password);
    // Removes the first entry of that name; false when there was none.
    bool Remove(std::string_view name);
    // Removes every entry (the process ends, or a test starts afresh).
    void Clear();
    // The entries as lines, in order.
    [[nodiscard]] std::vector<std::string> Lines() const;

private:
    mutable std::mutex m_mutex;
    std::vector<PwdCacheEntry> m_entries;
};

// The process's cache (PwdCache). Removed and replaced passwords are wiped from memory.
[[nodiscard]] PasswordCache& PwdCache();

} // namespace ovra
