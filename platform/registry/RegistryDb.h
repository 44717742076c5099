#pragma once
// The SQLite store under the registry stand-in: one connection per machine root and process, the schema, and
// small helpers for parameterised statements and transactions. Internal to platform/registry.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ovra::registry {

// One open database. Every use holds Lock() for the whole operation, so threads of a process take turns on
// the connection; processes take turns through SQLite's own file locks (WAL mode, busy timeout).
class Database {
public:
    Database(std::string path, sqlite3* db, int64_t device, int64_t inode);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    [[nodiscard]] const std::string& Path() const { return m_path; }
    [[nodiscard]] sqlite3* Handle() const { return m_db; }
    [[nodiscard]] std::unique_lock<std::mutex> Lock() { return std::unique_lock(m_mutex); }
    // True while the file on disk is still the one this connection opened, in the process that opened it.
    [[nodiscard]] bool StillCurrent() const;
    // Rows changed by the last statement.
    [[nodiscard]] int Changes() const;
    [[nodiscard]] int64_t LastInsertId() const;

    // Throws RegistryError naming the file, with SQLite's message, when `rc` is a failure.
    void Check(int rc, std::string_view what) const;
    [[noreturn]] void Fail(std::string_view what) const;

private:
    std::string m_path;
    sqlite3* m_db;
    int64_t m_device;
    int64_t m_inode;
    int m_pid;
    std::mutex m_mutex;
};

// The database of the current machine root. When it does not exist yet it is created if `create`, else
// nullptr is returned. Throws RegistryError naming the file when it cannot be opened or is damaged.
[[nodiscard]] std::shared_ptr<Database> OpenDatabase(bool create);

// A prepared statement with positional parameters; text is bound as bytes (Windows-1252, not UTF-8).
class Statement {
public:
    Statement(Database& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, std::string_view bytes);
    // Advances to the next row; false when there is none.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();
    [[nodiscard]] int64_t Int(int column) const;
    [[nodiscard]] std::string Bytes(int column) const;

private:
    Database& m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// A transaction: BEGIN IMMEDIATE for writers (so two writers never deadlock on lock upgrade), deferred for
// readers. Rolled back unless Commit() ran.
class Transaction {
public:
    enum class Kind { Read, Write };
    Transaction(Database& db, Kind kind);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Database& m_db;
    bool m_open = true;
};

} // namespace ovra::registry
