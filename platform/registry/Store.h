#pragma once

#include "platform/registry/Statement.h"
#include "platform/registry/SystemMessage.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <unordered_map>

struct sqlite3;

namespace platform::registry {

// The process's one connection to the registry database, opened on first use.
// The database is $XDG_CONFIG_HOME/Capsilo3SE/registry.db (file mode 0600,
// write-ahead log), shared with other processes of the user: a call that meets
// another process's lock waits up to the busy timeout, then fails with
// ERROR_LOCK_VIOLATION. A file that is not a registry database, or a damaged
// one, makes every call fail (ERROR_BADDB, ERROR_REGISTRY_CORRUPT) and is never
// replaced. A database that may not be written (the file or its folder) is
// read without making a file, and its writes fail with ERROR_ACCESS_DENIED
// until it may be written again. Opening makes the file, its log and its
// folder private to the user (0600, 0700). A write that returned survives the process being killed; the last
// writes before a power loss may be lost, but the file stays consistent.
//
// A child of fork() must not use a connection its parent had open: close the
// store before forking.
class Store {
public:
    static Store& instance();
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Points the store at another database file (tests, benchmarks); closes the
    // connection. An empty path goes back to the default.
    void setPath(std::filesystem::path file);
    std::filesystem::path path() const;
    static std::filesystem::path defaultPath();
    // Closes the connection; a live batch is rolled back and fails from then on.
    // The next call opens the file again. A store kept in memory stays open.
    void close();
    // From now on, until setPath, the store is a database of this process's
    // memory: calls read and write there, the file is never touched again, and
    // everything is gone when the process ends. It starts with what the file
    // holds when the file can be read as a registry database, else empty.
    LSTATUS keepInMemory();
    bool inMemory() const { return inMemory_; }
    void setBusyTimeout(std::chrono::milliseconds timeout);

    // Opens the connection unless it is open; a read-only one is opened again
    // for writing once the file may be written.
    LSTATUS open();
    // Whether the open connection only reads.
    bool readOnly() const { return db_ && readOnly_; }
    // A cached prepared statement of the open connection, keyed by the address
    // of its text; it serves one use at a time.
    Statement statement(const char* sql);
    // Runs body as one atomic write: a part of the live batch, or a transaction
    // of its own. A failure (body's or the database's) undoes what body did.
    LSTATUS write(const std::function<LSTATUS()>& body);

    // The scoped batch (see Batch): begin returns the new batch's level.
    int beginBatch();
    LSTATUS batchStatus() const { return batchFailure_; }
    LSTATUS commitBatch(int level);
    void rollbackBatch(int level);

    // The scoped read (see ReadScope).
    void beginRead();
    void endRead();
    // The keys the scope's snapshot found, which it keeps while it lasts.
    struct FoundKey {
        int64_t id;
        std::string path;
    };
    const FoundKey* keySeen(const std::string& folded) const;
    void keepKeySeen(const std::string& folded, FoundKey key);

    // The Windows error code of an SQLite result code.
    static LSTATUS statusOf(int sqliteResult, sqlite3* db);

private:
    Store() = default;
    LSTATUS exec(const char* sql);
    LSTATUS checkSchema();
    LSTATUS createSchema();
    bool inTransaction() const;
    // The read scope's transaction, begun where no other one is open.
    void startRead();
    void finishRead();

    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
    std::optional<std::filesystem::path> path_;
    int busyTimeoutMs_ = 5000;
    bool readOnly_ = false;
    bool inMemory_ = false;
    int batchDepth_ = 0;
    LSTATUS batchFailure_ = ERROR_SUCCESS;
    int readDepth_ = 0;
    bool reading_ = false;
    std::unordered_map<std::string, FoundKey> keysSeen_;
};

} // namespace platform::registry
