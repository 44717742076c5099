/*
 * A process-wide list of name and password entries guarded by one mutex that every member holds
 * for its whole body. FindEntry does each case-insensitive search, always returning the first
 * match. Passwords leaving the list by replacement, removal, clearing or the cache's destruction
 * are wiped first.
 */
#include "core/PwdCache.h"

#include "core/SecureWipe.h"
#include "platform/text/AnsiText.h"

#include <algorithm>

namespace ovra {

PwdCacheEntry PwdCacheEntry::Parse(std::string_view line) {
    // Splits at the first '=': "a=b=c" gives name "a" and password "b=c"; a line without '=' is
    // all name, with an empty password.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return {std::string(line), {}};
    return {std::string(line.substr(0, eq)), std::string(line.substr(eq + 1))};
}

std::string PwdCacheEntry::Line() const {
    return name + "=" + password;
}

namespace {

// A template so the same search serves the const Lookup and the changing members.
template <class Entries> auto FindEntry(Entries& entries, std::string_view name) {
    return std::find_if(entries.begin(), entries.end(),
                        [&](const PwdCacheEntry& entry) { return SameText(entry.name, name); });
}

} // namespace

PasswordCache::~PasswordCache() {
    Clear();
}

std::optional<std::string> PasswordCache::Lookup(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    const auto it = FindEntry(m_entries, name);
    if (it == m_entries.end())
        return std::nullopt;
    return it->password;
}

void PasswordCache::Set(std::string_view name, std::string_view password) {
    std::lock_guard lock(m_mutex);
    const auto it = FindEntry(m_entries, name);
    if (it == m_entries.end()) {
        // The entry is built by Parse, so a name containing '=' is split there: name "a=b" with
        // password "p" is stored as name "a", password "b=p".
        m_entries.push_back(PwdCacheEntry::Parse(std::string(name) + "=" + std::string(password)));
        return;
    }
    SecureWipe(it->password);
    it->password = password;
}

bool PasswordCache::Remove(std::string_view name) {
    std::lock_guard lock(m_mutex);
    const auto it = FindEntry(m_entries, name);
    if (it == m_entries.end())
        return false;
    SecureWipe(it->password);
    m_entries.erase(it);
    return true;
}

void PasswordCache::Clear() {
    std::lock_guard lock(m_mutex);
    for (PwdCacheEntry& entry : m_entries)
        SecureWipe(entry.password);
    m_entries.clear();
}

std::vector<std::string> PasswordCache::Lines() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> lines;
    for (const PwdCacheEntry& entry : m_entries)
        lines.push_back(entry.Line());
    return lines;
}

PasswordCache& PwdCache() {
    // Built on first use and destroyed at exit, when the destructor's Clear wipes every password.
    static PasswordCache cache;
    return cache;
}

} // namespace ovra
