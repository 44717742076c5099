/*
 * Stores a registry of keys and typed values in the keys and vals tables of a database, reached
 * through Database, Statement and Transaction. A path is split on backslashes and walked from the
 * root's negative id one lower-cased name at a time. RegKey remembers the resulting id and
 * database, and every read or write of it goes through Impl. Impl takes the database lock and, for
 * writes, rechecks inside a write transaction that the key still exists and that no key above it
 * is read-only. The free functions at the end delete whole subtrees and set the read-only flag.
 */
#include "platform/registry/Registry.h"

#include "platform/registry/RegistryDb.h"
#include "platform/text/AnsiText.h"

namespace ovra {

using registry::Database;
using registry::Statement;
using registry::Transaction;

namespace {

// Key ids: rows of the keys table are positive; each root is a negative id of its own, so top-level keys
// have the root as parent and values can sit on a root like on any key.
int64_t RootId(RootKey root) {
    // Root enum value 0 gives -1 and 1 gives -2, so a root id never collides with a positive row
    // id.
    return -1 - static_cast<int64_t>(root);
}

std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The loop runs one step past the last backslash so the last part is taken. Empty parts are
    // dropped, so "A", two backslashes, "B" and a trailing backslash give "A" and "B", and an
    // empty path gives no parts, meaning the root itself.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('\\', start), path.size());
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string KeyLabel(RootKey root, std::string_view path) {
    return path.empty() ? RootKeyName(root) : RootKeyName(root) + "\\" + std::string(path);
}

std::optional<int64_t> FindChild(Database& db, RootKey root, int64_t parent, std::string_view name) {
    Statement find(db, "SELECT id FROM keys WHERE root = ?1 AND parent = ?2 AND lname = ?3");
    // Names match by their lower-cased form, so "Software" finds a key stored as "SOFTWARE".
    find.Bind(1, static_cast<int64_t>(root)).Bind(2, parent).Bind(3, AnsiLowerCase(name));
    if (!find.Step())
        return std::nullopt;
    return find.Int(0);
}

std::optional<int64_t> FindKey(Database& db, RootKey root, const std::vector<std::string>& parts) {
    int64_t id = RootId(root);
    for (const std::string& part : parts) {
        const auto child = FindChild(db, root, id, part);
        // One missing part ends the walk; no key is created here.
        if (!child)
            return std::nullopt;
        id = *child;
    }
    return id;
}

// True when the key or one of its ancestors is read-only.
bool IsReadOnly(Database& db, int64_t id) {
    // Walks up from the key through parent links, the key itself included. The walk ends at a root
    // id, which has no row, so a root itself is never read-only.
    Statement up(db, "WITH RECURSIVE chain(id) AS (SELECT ?1 UNION ALL"
                     " SELECT k.parent FROM keys k JOIN chain ON k.id = chain.id)"
                     " SELECT 1 FROM keys WHERE id IN chain AND readonly = 1 LIMIT 1");
    up.Bind(1, id);
    return up.Step();
}

bool KeyRowExists(Database& db, int64_t id) {
    // Root ids have no row but always exist.
    if (id < 0)
        return true;
    Statement find(db, "SELECT 1 FROM keys WHERE id = ?1");
    find.Bind(1, id);
    return find.Step();
}

// Finds or creates every key of the path; nullopt when a key to be created lies under a read-only key
// (unless `ignoreReadOnly`). Runs inside the caller's write transaction.
std::optional<int64_t> CreateKey(Database& db, RootKey root, const std::vector<std::string>& parts,
                                 bool ignoreReadOnly) {
    int64_t id = RootId(root);
    for (const std::string& part : parts) {
        // Existing keys are walked even when read-only; the check applies only where a key has to
        // be inserted, against its parent.
        if (const auto child = FindChild(db, root, id, part)) {
            id = *child;
            continue;
        }
        if (!ignoreReadOnly && IsReadOnly(db, id))
            return std::nullopt;
        Statement insert(db, "INSERT INTO keys(root, parent, name, lname) VALUES(?1, ?2, ?3, ?4)");
        insert.Bind(1, static_cast<int64_t>(root)).Bind(2, id).Bind(3, part).Bind(4, AnsiLowerCase(part));
        insert.Run();
        // The new row's id becomes the parent of the next part.
        id = db.LastInsertId();
    }
    return id;
}

const char* TypeName(ValueType type) {
    switch (type) {
    case ValueType::String:
        return "string";
    case ValueType::Integer:
        return "integer";
    case ValueType::Binary:
        return "binary";
    }
    // Reached only for a number outside the enum, which a stored type cast back by Load could be.
    return "unknown";
}

} // namespace

std::string RootKeyName(RootKey root) {
    switch (root) {
    case RootKey::LocalMachine:
        return "HKEY_LOCAL_MACHINE";
    case RootKey::CurrentUser:
        return "HKEY_CURRENT_USER";
    case RootKey::ClassesRoot:
        return "HKEY_CLASSES_ROOT";
    }
    return "HKEY_UNKNOWN";
}

struct RegKey::Impl {
    RootKey root;
    std::string path;
    int64_t id;
    // The database of the machine root the key was opened on, kept even when $OVRA_ROOT changes later.
    std::shared_ptr<Database> db;

    [[nodiscard]] std::string Label() const { return KeyLabel(root, path); }
    [[nodiscard]] std::string ValueLabel(std::string_view name) const {
        // Used in every error message, so the message names both the value and the full key path,
        // root first.
        return "value '" + std::string(name) + "' of key '" + Label() + "'";
    }

    // Type and data of a value, or nullopt when it is missing.
    struct Stored {
        ValueType type;
        std::string bytes;
        int64_t number;
    };
    std::optional<Stored> Load(std::string_view name) const {
        auto lock = db->Lock();
        Statement read(*db, "SELECT type, data FROM vals WHERE key = ?1 AND lname = ?2");
        read.Bind(1, id).Bind(2, AnsiLowerCase(name));
        if (!read.Step())
            return std::nullopt;
        const auto type = static_cast<ValueType>(read.Int(0));
        // For an integer the data column is read as a number and the bytes stay empty; other types
        // keep their bytes.
        return Stored{type, type == ValueType::Integer ? std::string() : read.Bytes(1), read.Int(1)};
    }

    std::optional<Stored> LoadTypedIfExists(std::string_view name, ValueType wanted) const {
        auto stored = Load(name);
        // A value that is present but of another type throws rather than giving nullopt, so an
        // IfExists read still tells a wrong type from a missing value.
        if (stored && stored->type != wanted)
            throw RegistryError("cannot read " + ValueLabel(name) + " as " + TypeName(wanted) + ": it is stored as " +
                                TypeName(stored->type));
        return stored;
    }

    Stored LoadTyped(std::string_view name, ValueType wanted) const {
        auto stored = LoadTypedIfExists(name, wanted);
        if (!stored)
            throw RegistryError("cannot read " + ValueLabel(name) + ": no such value");
        return *stored;
    }

    // Runs `change` in a write transaction after making sure the key still exists and may be written.
    template <typename Change> auto Write(std::string_view name, Change change) {
        auto lock = db->Lock();
        Transaction tx(*db, Transaction::Kind::Write);
        // Checked inside the transaction because the key may have been deleted, or marked
        // read-only, through another RegKey or RegDeleteKeyTree since it was opened.
        if (!KeyRowExists(*db, id))
            throw RegistryError("cannot write " + ValueLabel(name) + ": the key no longer exists");
        if (IsReadOnly(*db, id))
            throw RegistryError("cannot write " + ValueLabel(name) + ": the key is read-only");
        auto result = change();
        tx.Commit();
        return result;
    }

    void Store(std::string_view name, ValueType type, std::string_view bytes, int64_t number) {
        Write(name, [&] {
            // An upsert keeps the row, so the value keeps its place in the order and the case of its name.
            Statement upsert(*db, "INSERT INTO vals(key, name, lname, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
                                  " ON CONFLICT(key, lname) DO UPDATE SET type = excluded.type, data = excluded.data");
            upsert.Bind(1, id).Bind(2, name).Bind(3, AnsiLowerCase(name)).Bind(4, static_cast<int64_t>(type));
            // Integers are stored as a number, strings and binary as bytes, matching how Load
            // reads them back.
            if (type == ValueType::Integer)
                upsert.Bind(5, number);
            else
                upsert.Bind(5, bytes);
            upsert.Run();
            return true;
        });
    }

    std::vector<std::string> Names(const char* sql) const {
        auto lock = db->Lock();
        Statement list(*db, sql);
        list.Bind(1, id);
        std::vector<std::string> names;
        // Collects column 0 of every row, in the order the query gives.
        while (list.Step())
            names.push_back(list.Bytes(0));
        return names;
    }
};

RegKey::RegKey(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
RegKey::RegKey(RegKey&&) noexcept = default;
RegKey& RegKey::operator=(RegKey&&) noexcept = default;
RegKey::~RegKey() = default;

std::optional<RegKey> RegKey::Open(RootKey root, std::string_view path) {
    auto db = registry::OpenDatabase(false);
    // A null database gives nullopt like a missing key, without throwing.
    if (!db)
        return std::nullopt;
    auto lock = db->Lock();
    const auto id = FindKey(*db, root, SplitPath(path));
    if (!id)
        return std::nullopt;
    return RegKey(std::make_unique<Impl>(Impl{root, std::string(path), *id, db}));
}

std::optional<RegKey> RegKey::Create(RootKey root, std::string_view path) {
    auto db = registry::OpenDatabase(true);
    auto lock = db->Lock();
    Transaction tx(*db, Transaction::Kind::Write);
    // Creation is refused under a read-only key, and returning before Commit leaves the
    // transaction uncommitted.
    const auto id = CreateKey(*db, root, SplitPath(path), false);
    if (!id)
        return std::nullopt;
    tx.Commit();
    // The path is kept as given, backslashes and case included, for labels and Path().
    return RegKey(std::make_unique<Impl>(Impl{root, std::string(path), *id, db}));
}

RootKey RegKey::Root() const {
    return m_impl->root;
}
const std::string& RegKey::Path() const {
    return m_impl->path;
}

bool RegKey::ValueExists(std::string_view name) const {
    return m_impl->Load(name).has_value();
}

std::optional<ValueType> RegKey::GetValueType(std::string_view name) const {
    const auto stored = m_impl->Load(name);
    return stored ? std::optional(stored->type) : std::nullopt;
}

std::string RegKey::ReadString(std::string_view name) const {
    return m_impl->LoadTyped(name, ValueType::String).bytes;
}

int32_t RegKey::ReadInteger(std::string_view name) const {
    // The value is stored as a 64-bit number, but WriteInteger takes int32_t, so values it wrote
    // come back unchanged.
    return static_cast<int32_t>(m_impl->LoadTyped(name, ValueType::Integer).number);
}

std::string RegKey::ReadBinary(std::string_view name) const {
    return m_impl->LoadTyped(name, ValueType::Binary).bytes;
}

std::optional<std::string> RegKey::ReadStringIfExists(std::string_view name) const {
    auto stored = m_impl->LoadTypedIfExists(name, ValueType::String);
    return stored ? std::optional(std::move(stored->bytes)) : std::nullopt;
}

std::optional<int32_t> RegKey::ReadIntegerIfExists(std::string_view name) const {
    const auto stored = m_impl->LoadTypedIfExists(name, ValueType::Integer);
    return stored ? std::optional(static_cast<int32_t>(stored->number)) : std::nullopt;
}

void RegKey::WriteString(std::string_view name, std::string_view value) {
    m_impl->Store(name, ValueType::String, value, 0);
}

void RegKey::WriteInteger(std::string_view name, int32_t value) {
    m_impl->Store(name, ValueType::Integer, {}, value);
}

void RegKey::WriteBinary(std::string_view name, std::string_view bytes) {
    m_impl->Store(name, ValueType::Binary, bytes, 0);
}

bool RegKey::DeleteValue(std::string_view name) {
    // Goes through Write, so deleting from a read-only or deleted key throws. Changes() tells
    // whether a row was removed, giving false for a missing value.
    return m_impl->Write(name, [&] {
        Statement remove(*m_impl->db, "DELETE FROM vals WHERE key = ?1 AND lname = ?2");
        remove.Bind(1, m_impl->id).Bind(2, AnsiLowerCase(name));
        remove.Run();
        return m_impl->db->Changes() > 0;
    });
}

std::vector<std::string> RegKey::GetValueNames() const {
    return m_impl->Names("SELECT name FROM vals WHERE key = ?1 ORDER BY id");
}

std::vector<std::string> RegKey::GetKeyNames() const {
    // Children are found by parent id alone; every id is unique, root ids included, so no root
    // filter is needed.
    return m_impl->Names("SELECT name FROM keys WHERE parent = ?1 ORDER BY id");
}

bool RegKey::HasSubKeys() const {
    return !m_impl->Names("SELECT name FROM keys WHERE parent = ?1 LIMIT 1").empty();
}

bool RegKeyExists(RootKey root, std::string_view path) {
    return RegKey::Open(root, path).has_value();
}

bool RegDeleteKeyTree(RootKey root, std::string_view path) {
    const auto parts = SplitPath(path);
    // An empty path, or one of only backslashes, names the root, which cannot be deleted.
    if (parts.empty())
        throw RegistryError("cannot delete the root key '" + RootKeyName(root) + "'");
    auto db = registry::OpenDatabase(false);
    if (!db)
        return false;
    auto lock = db->Lock();
    Transaction tx(*db, Transaction::Kind::Write);
    const auto id = FindKey(*db, root, parts);
    if (!id)
        return false;
    constexpr const char* kTree = "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL"
                                  " SELECT k.id FROM keys k JOIN tree ON k.parent = tree.id) ";
    Statement locked(*db,
                     (std::string(kTree) + "SELECT 1 FROM keys WHERE id IN tree AND readonly = 1 LIMIT 1").c_str());
    locked.Bind(1, *id);
    // Refused when any key in the subtree is read-only, or when the key or an ancestor is, so a
    // read-only key never vanishes with its parent.
    if (locked.Step() || IsReadOnly(*db, *id))
        throw RegistryError("cannot delete key '" + KeyLabel(root, path) + "': it or a key in it is read-only");
    Statement values(*db, (std::string(kTree) + "DELETE FROM vals WHERE key IN tree").c_str());
    // Values go before their keys, while the tree query can still find the keys they belong to.
    values.Bind(1, *id).Run();
    Statement keys(*db, (std::string(kTree) + "DELETE FROM keys WHERE id IN tree").c_str());
    keys.Bind(1, *id).Run();
    tx.Commit();
    return true;
}

void RegSetReadOnly(RootKey root, std::string_view path, bool readOnly) {
    auto db = registry::OpenDatabase(true);
    auto lock = db->Lock();
    Transaction tx(*db, Transaction::Kind::Write);
    // Missing keys are created even under a read-only key, so a flag can always be set or cleared;
    // with that, CreateKey never returns nullopt here.
    const auto id = CreateKey(*db, root, SplitPath(path), true);
    // A negative id means the path named only the root, which has no row to mark.
    if (*id < 0)
        throw RegistryError("cannot make the root key '" + RootKeyName(root) + "' read-only");
    Statement mark(*db, "UPDATE keys SET readonly = ?1 WHERE id = ?2");
    mark.Bind(1, readOnly ? 1 : 0).Bind(2, *id).Run();
    tx.Commit();
}

} // namespace ovra
