#pragma once
// The registry stand-in: one SQLite database per machine root (<root>/registry.db), shared by every process.
// Keys form a tree under three roots; key and value names match without case and keep the case they were
// written with; values keep the order in which they were created. Every change is one SQLite transaction
// (WAL mode, a busy timeout), so processes, threads and crashes never leave half a change behind.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

enum class RootKey { LocalMachine, CurrentUser, ClassesRoot };
enum class ValueType { String, Integer, Binary };

// A registry operation failed: the database could not be opened or written, a value is missing or has
// another type, or the key is read-only. The message names the key and the value.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text form of a root ("HKEY_LOCAL_MACHINE", ...).
[[nodiscard]] std::string RootKeyName(RootKey root);

// One open key. Paths use "\" between key names, as the system writes them ("Software\OvraScribe\Common").
class RegKey {
public:
    // Opens an existing key for reading and writing; nullopt when it does not exist. Never creates anything,
    // not even the database. The empty path is the root itself.
    [[nodiscard]] static std::optional<RegKey> Open(RootKey root, std::string_view path);
    // Opens the key, creating every missing key of the path; nullopt when it cannot be created because a key
    // of the path is read-only.
    // Both throw RegistryError naming the database file when it cannot be opened or written, or is damaged
    // (garbage, truncated): a damaged registry is reported, never taken for an empty one. Callers that must
    // go on with defaults (the settings routines) catch it.
    [[nodiscard]] static std::optional<RegKey> Create(RootKey root, std::string_view path);

    RegKey(RegKey&&) noexcept;
    RegKey& operator=(RegKey&&) noexcept;
    ~RegKey();

    [[nodiscard]] RootKey Root() const;
    // The path as it was opened.
    [[nodiscard]] const std::string& Path() const;

    [[nodiscard]] bool ValueExists(std::string_view name) const;
    [[nodiscard]] std::optional<ValueType> GetValueType(std::string_view name) const;
    // Reads throw RegistryError when the value is missing or stored with another type. The empty name is the
    // key's default value.
    [[nodiscard]] std::string ReadString(std::string_view name) const;
    [[nodiscard]] int32_t ReadInteger(std::string_view name) const;
    [[nodiscard]] std::string ReadBinary(std::string_view name) const;
    // The same reads with nullopt for a missing value, in one look-up, so that another process cannot delete
    // the value between a test for it and the read. Another type still throws.
    [[nodiscard]] std::optional<std::string> ReadStringIfExists(std::string_view name) const;
    [[nodiscard]] std::optional<int32_t> ReadIntegerIfExists(std::string_view name) const;

    // Writes create or replace the value (an existing value keeps its place in the order and the case of its
    // name); they throw RegistryError when the key is read-only or the database cannot be written.
    void WriteString(std::string_view name, std::string_view value);
    void WriteInteger(std::string_view name, int32_t value);
    void WriteBinary(std::string_view name, std::string_view bytes);
    // False when there was no such value; throws RegistryError on a read-only key.
    bool DeleteValue(std::string_view name);

    // Value names in creation order, and the names of the direct sub-keys in creation order.
    [[nodiscard]] std::vector<std::string> GetValueNames() const;
    [[nodiscard]] std::vector<std::string> GetKeyNames() const;
    [[nodiscard]] bool HasSubKeys() const;

private:
    struct Impl;
    explicit RegKey(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

[[nodiscard]] bool RegKeyExists(RootKey root, std::string_view path);
// Deletes the key with all its sub-keys and values; false when it did not exist. Throws RegistryError on a
// read-only key in the tree or a database failure.
bool RegDeleteKeyTree(RootKey root, std::string_view path);

// For tests: a read-only key refuses every write to itself and below it, and refuses to have keys created
// under it, so that "the write is dropped" can be shown.
void RegSetReadOnly(RootKey root, std::string_view path, bool readOnly);

} // namespace ovra
