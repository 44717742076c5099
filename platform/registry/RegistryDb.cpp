#include "platform/registry/RegistryDb.h"

#include "platform/fs/FileLock.h"
#include "platform/fs/Files.h"
#include "platform/fs/MachineRoot.h"
#include "platform/registry/Registry.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ovra::registry {
namespace {

// Long enough for another process's transaction to finish; a transaction here is a few statements.
constexpr int kBusyTimeoutMs = 15000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS keys("
    " id INTEGER PRIMARY KEY, root INTEGER NOT NULL, parent INTEGER NOT NULL,"
    " name BLOB NOT NULL, lname BLOB NOT NULL, readonly INTEGER NOT NULL DEFAULT 0,"
    " UNIQUE(root, parent, lname));"
    "CREATE TABLE IF NOT EXISTS vals("
    " id INTEGER PRIMARY KEY, key INTEGER NOT NULL, name BLOB NOT NULL, lname BLOB NOT NULL,"
    " type INTEGER NOT NULL, data BLOB NOT NULL, UNIQUE(key, lname));";

bool StatFile(const std::string& path, int64_t& device, int64_t& inode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    device = static_cast<int64_t>(st.st_dev);
    inode = static_cast<int64_t>(st.st_ino);
    return true;
}

std::string DamagedMessage(const std::string& path, std::string_view detail) {
    return "registry database '" + path + "' cannot be used: " + std::string(detail);
}

// Sets the connection up and proves the file is a sound database; throws RegistryError naming the file.
void Prepare(Database& db) {
    sqlite3_busy_timeout(db.Handle(), kBusyTimeoutMs);
    db.Check(sqlite3_exec(db.Handle(), "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), "switch to WAL");
    // NORMAL keeps the database sound across crashes in WAL mode; only the last commits may be lost on power loss.
    db.Check(sqlite3_exec(db.Handle(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr), "set up");
    {
        Statement check(db, "PRAGMA quick_check");
        if (check.Step() && check.Bytes(0) != "ok")
            throw RegistryError(DamagedMessage(db.Path(), "damaged (" + check.Bytes(0) + ")"));
    }
    Transaction tx(db, Transaction::Kind::Write);
    db.Check(sqlite3_exec(db.Handle(), kSchema, nullptr, nullptr, nullptr), "create the tables");
    tx.Commit();
}

std::shared_ptr<Database> Connect(const std::string& path) {
    // Two processes that switch a new file to WAL at once make one of them fail at once ("database is
    // locked", no busy wait), so connections are set up one at a time per machine.
    std::optional<FileLock> setUp;
    try {
        setUp.emplace(path);
    } catch (const std::runtime_error& e) {
        throw RegistryError(DamagedMessage(path, e.what()));
    }
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string detail = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
        sqlite3_close_v2(handle);
        throw RegistryError(DamagedMessage(path, detail));
    }
    int64_t device = 0;
    int64_t inode = 0;
    StatFile(path, device, inode);
    auto db = std::make_shared<Database>(path, handle, device, inode);
    Prepare(*db);
    return db;
}

} // namespace

Database::Database(std::string path, sqlite3* db, int64_t device, int64_t inode)
    : m_path(std::move(path)), m_db(db), m_device(device), m_inode(inode), m_pid(::getpid()) {}

Database::~Database() {
    // A connection must not be used across fork, not even to close it (that may checkpoint or touch the
    // shared WAL index under the parent's feet): a forked child leaves its copy alone and opens its own.
    if (m_pid == ::getpid())
        sqlite3_close_v2(m_db);
}

bool Database::StillCurrent() const {
    int64_t device = 0;
    int64_t inode = 0;
    return m_pid == ::getpid() && StatFile(m_path, device, inode) && device == m_device && inode == m_inode;
}

int Database::Changes() const {
    return sqlite3_changes(m_db);
}

int64_t Database::LastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

void Database::Check(int rc, std::string_view what) const {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        Fail(what);
}

void Database::Fail(std::string_view what) const {
    throw RegistryError("registry database '" + m_path + "': cannot " + std::string(what) + ": " +
                        sqlite3_errmsg(m_db));
}

std::shared_ptr<Database> OpenDatabase(bool create) {
    static std::mutex mapMutex;
    // Connections by database path: tests switch machine roots, so every root keeps its own.
    static std::map<std::string, std::shared_ptr<Database>> connections;

    const std::string root = MachineRoot();
    const std::string path = root + "registry.db";
    std::lock_guard guard(mapMutex);
    auto it = connections.find(path);
    if (it != connections.end()) {
        if (it->second->StillCurrent())
            return it->second;
        // The file was removed or replaced (a test root reused), or this is a forked child: start afresh.
        connections.erase(it);
    }
    if (!FileExists(path)) {
        if (!create)
            return nullptr;
        try {
            ForceDirectories(root);
        } catch (const std::runtime_error& e) {
            throw RegistryError(DamagedMessage(path, e.what()));
        }
        // The database is created owner-only before SQLite opens it; its journal files take its mode.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            throw RegistryError(DamagedMessage(path, std::strerror(errno)));
        ::close(fd);
    }
    auto db = Connect(path);
    connections.emplace(path, db);
    return db;
}

Statement::Statement(Database& db, const char* sql) : m_db(db) {
    if (sqlite3_prepare_v2(db.Handle(), sql, -1, &m_stmt, nullptr) != SQLITE_OK)
        db.Fail("prepare a query");
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

Statement& Statement::Bind(int index, int64_t value) {
    m_db.Check(sqlite3_bind_int64(m_stmt, index, value), "bind a parameter");
    return *this;
}

Statement& Statement::Bind(int index, std::string_view bytes) {
    // A zero-length blob must still be a blob, not NULL.
    m_db.Check(sqlite3_bind_blob64(m_stmt, index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_TRANSIENT),
               "bind a parameter");
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_db.Fail("run a query");
}

void Statement::Run() {
    while (Step()) {
    }
}

int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

std::string Statement::Bytes(int column) const {
    const void* data = sqlite3_column_blob(m_stmt, column);
    const int size = sqlite3_column_bytes(m_stmt, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
}

Transaction::Transaction(Database& db, Kind kind) : m_db(db) {
    db.Check(sqlite3_exec(db.Handle(), kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN", nullptr, nullptr, nullptr),
             "start a transaction");
}

Transaction::~Transaction() {
    if (m_open)
        sqlite3_exec(m_db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
    m_db.Check(sqlite3_exec(m_db.Handle(), "COMMIT", nullptr, nullptr, nullptr), "commit");
    m_open = false;
}

} // namespace ovra::registry
