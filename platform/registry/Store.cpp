#include "platform/registry/Store.h"

#include "platform/core/XdgBaseFolder.h"

#include <sqlite3.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::registry {

namespace fs = std::filesystem;

namespace {

// Marks the file as ours ("C3SE"), so a foreign database is never taken over.
constexpr int64_t kApplicationId = 0x43335345;
constexpr int64_t kSchemaVersion = 1;

// Key paths start with the root's name; `folded` is the path in the case-folded
// form that lookups compare, so a subtree is every key whose folded path starts
// with the folded path of its top and a backslash.
constexpr const char* kSchema = R"sql(
CREATE TABLE reg_keys (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER REFERENCES reg_keys(id),
    name   TEXT NOT NULL,
    path   TEXT NOT NULL,
    folded TEXT NOT NULL UNIQUE
);
CREATE INDEX reg_keys_by_parent ON reg_keys(parent, folded);
CREATE TABLE reg_values (
    id     INTEGER PRIMARY KEY,
    key_id INTEGER NOT NULL REFERENCES reg_keys(id),
    name   TEXT NOT NULL,
    folded TEXT NOT NULL,
    type   INTEGER NOT NULL,
    data   BLOB NOT NULL,
    UNIQUE (key_id, folded)
);
INSERT INTO reg_keys (parent, name, path, folded)
    VALUES (NULL, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER');
PRAGMA application_id = 1127437125;
PRAGMA user_version = 1;
)sql";
static_assert(kApplicationId == 1127437125);

LSTATUS errnoStatus(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case ENOENT:
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    default:
        return ERROR_CANTOPEN;
    }
}

// A new folder is private to the user and a new file readable by the user
// only. Something that is not a file is never opened.
LSTATUS createFile(const fs::path& file)
{
    struct stat st;
    if (::stat(file.c_str(), &st) == 0)
        return S_ISREG(st.st_mode) ? ERROR_SUCCESS : ERROR_CANTOPEN;
    const fs::path folder = file.parent_path();
    if (!folder.empty() && ::stat(folder.c_str(), &st) != 0) {
        std::error_code ec;
        if (folder.has_parent_path())
            fs::create_directories(folder.parent_path(), ec);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return errnoStatus(errno);
    }
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? ERROR_SUCCESS : errnoStatus(errno);
    ::fchmod(fd, 0600);
    ::close(fd);
    return ERROR_SUCCESS;
}

fs::path folderOf(const fs::path& file)
{
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// The log and the shared-memory index beside the database.
std::array<fs::path, 2> journalFiles(const fs::path& file)
{
    return { fs::path(file.string() + "-wal"), fs::path(file.string() + "-shm") };
}

// Whether this process may write the database: the file, and the folder where
// the log is made. A database that may not be written is opened read-only.
bool mayWrite(const fs::path& file)
{
    return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0
        && ::faccessat(AT_FDCWD, folderOf(file).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Clears the mode bits of `clear` and sets those of `set`; a file of another
// user, or one that is not there, keeps its mode.
void adjustMode(const fs::path& file, mode_t clear, mode_t set)
{
    struct stat st;
    if (::stat(file.c_str(), &st) != 0)
        return;
    const mode_t mode = st.st_mode & 07777;
    const mode_t wanted = (mode & ~clear) | set;
    if (wanted != mode)
        ::chmod(file.c_str(), wanted);
}

// The settings are the user's alone, whatever mode an older file or a copy
// brought along.
void makePrivate(const fs::path& file)
{
    adjustMode(file, 077, 0);
    for (const fs::path& journal : journalFiles(file))
        adjustMode(journal, 077, 0);
    if (file.has_parent_path())
        adjustMode(file.parent_path(), 077, 0);
}

// The URI of a read-only connection that makes no file: one that reads the log
// and index a writer left, or, without both, one that takes the file as
// unchanging (a log without its index is not read).
std::string readOnlyUri(const fs::path& file)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    const auto journal = journalFiles(file);
    struct stat st;
    const bool logged = ::stat(journal[0].c_str(), &st) == 0 && ::stat(journal[1].c_str(), &st) == 0;
    return uri + (logged ? "?mode=ro" : "?immutable=1");
}

} // namespace

Store& Store::instance()
{
    static Store store;
    return store;
}

Store::~Store()
{
    close();
}

void Store::setPath(fs::path file)
{
    inMemory_ = false;
    close();
    if (file.empty())
        path_.reset();
    else
        path_ = std::move(file);
}

fs::path Store::path() const
{
    return path_ ? *path_ : defaultPath();
}

fs::path Store::defaultPath()
{
    return fs::path(core::xdgBaseFolder(core::XdgBase::Config)) / "Capsilo3SE" / "registry.db";
}

void Store::setBusyTimeout(std::chrono::milliseconds timeout)
{
    busyTimeoutMs_ = static_cast<int>(timeout.count());
    if (db_)
        sqlite3_busy_timeout(db_, busyTimeoutMs_);
}

void Store::close()
{
    if (inMemory_)
        return;
    if (batchDepth_ > 0 && !batchFailure_)
        batchFailure_ = ERROR_INVALID_HANDLE;
    for (auto& [sql, stmt] : statements_)
        sqlite3_finalize(stmt);
    statements_.clear();
    reading_ = false;
    keysSeen_.clear();
    if (db_) {
        sqlite3_close_v2(db_); // an open transaction is rolled back
        db_ = nullptr;
    }
}

LSTATUS Store::keepInMemory()
{
    if (inMemory_)
        return ERROR_SUCCESS;
    sqlite3* memory = nullptr;
    if (sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        const LSTATUS status = statusOf(SQLITE_NOMEM, memory);
        sqlite3_close_v2(memory);
        return status;
    }
    // What the file holds, when it is ours and can be read.
    if (open() == ERROR_SUCCESS) {
        if (sqlite3_backup* copy = sqlite3_backup_init(memory, "main", db_, "main")) {
            sqlite3_backup_step(copy, -1);
            sqlite3_backup_finish(copy);
        }
    }
    close();
    db_ = memory;
    readOnly_ = false;
    inMemory_ = true;
    sqlite3_extended_result_codes(db_, 1);
    // Only a registry database of ours was copied; an empty one gets the tables.
    return checkSchema();
}

LSTATUS Store::open()
{
    if (inMemory_)
        return db_ ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    if (db_ && !(readOnly_ && !inTransaction()))
        return ERROR_SUCCESS;
    const fs::path file = path();
    // A read-only connection gives way to a writing one once the file may be
    // written again.
    if (db_) {
        if (!mayWrite(file))
            return ERROR_SUCCESS;
        close();
    }
    if (const LSTATUS rc = createFile(file))
        return rc;
    readOnly_ = !mayWrite(file);
    int rc;
    if (readOnly_) {
        rc = sqlite3_open_v2(
            readOnlyUri(file).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        // A read-only start of an older version left a log that nobody could
        // write.
        for (const fs::path& journal : journalFiles(file))
            adjustMode(journal, 0, 0600);
        // Never SQLITE_OPEN_CREATE: a file that vanished is not silently replaced.
        rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    }
    if (rc != SQLITE_OK) {
        const LSTATUS status = statusOf(rc, db_);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return status;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    const LSTATUS status = checkSchema();
    if (status)
        close();
    else
        makePrivate(file);
    return status;
}

LSTATUS Store::checkSchema()
{
    int64_t applicationId = 0, version = 0, objects = 0;
    const auto readInteger = [this](const char* sql, int64_t& value) {
        Statement st = statement(sql);
        bool row = false;
        const LSTATUS rc = st.step(row);
        value = row ? st.integer(0) : 0;
        return rc;
    };
    if (LSTATUS rc = readInteger("PRAGMA application_id", applicationId))
        return rc;
    if (LSTATUS rc = readInteger("PRAGMA user_version", version))
        return rc;
    if (LSTATUS rc = readInteger("SELECT count(*) FROM sqlite_master", objects))
        return rc;
    const bool ours = applicationId == kApplicationId && version == kSchemaVersion;
    const bool blank = applicationId == 0 && version == 0 && objects == 0;
    if (!ours && !blank)
        return ERROR_BADDB;
    if (!readOnly_) {
        if (LSTATUS rc = exec("PRAGMA journal_mode = WAL"); rc && rc != ERROR_ACCESS_DENIED)
            return rc;
    }
    if (LSTATUS rc = exec("PRAGMA synchronous = NORMAL"))
        return rc;
    if (LSTATUS rc = exec("PRAGMA foreign_keys = ON"))
        return rc;
    return blank ? createSchema() : ERROR_SUCCESS;
}

// Another process may be creating the schema at the same time: whoever holds
// the write lock first creates it, the other finds it made.
LSTATUS Store::createSchema()
{
    if (LSTATUS rc = exec("BEGIN IMMEDIATE"))
        return rc;
    int64_t applicationId = 0;
    LSTATUS rc;
    {
        Statement st = statement("PRAGMA application_id");
        bool row = false;
        rc = st.step(row);
        applicationId = row ? st.integer(0) : 0;
    }
    if (!rc && applicationId == 0)
        rc = statusOf(sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr), db_);
    else if (!rc && applicationId != kApplicationId)
        rc = ERROR_BADDB;
    if (!rc)
        rc = exec("COMMIT");
    if (rc && inTransaction())
        exec("ROLLBACK");
    return rc;
}

bool Store::inTransaction() const
{
    return db_ && !sqlite3_get_autocommit(db_);
}

Statement Store::statement(const char* sql)
{
    if (!db_)
        return Statement(nullptr, ERROR_INVALID_HANDLE);
    if (const auto it = statements_.find(sql); it != statements_.end())
        return Statement(it->second, ERROR_SUCCESS);
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK || !stmt) {
        sqlite3_finalize(stmt);
        // Our own statements fail to prepare only when the tables are not ours.
        const LSTATUS status = statusOf(rc, db_);
        return Statement(nullptr, status ? status : ERROR_BADDB);
    }
    statements_.emplace(sql, stmt);
    return Statement(stmt, ERROR_SUCCESS);
}

LSTATUS Store::exec(const char* sql)
{
    return statement(sql).run();
}

LSTATUS Store::write(const std::function<LSTATUS()>& body)
{
    if (batchDepth_ > 0 && batchFailure_)
        return batchFailure_;
    if (LSTATUS rc = open())
        return rc;
    const bool own = batchDepth_ == 0;
    finishRead();
    LSTATUS rc = exec(own ? "BEGIN IMMEDIATE" : "SAVEPOINT op");
    if (!rc) {
        rc = body();
        if (!rc)
            rc = exec(own ? "COMMIT" : "RELEASE op");
        if (rc && inTransaction()) {
            if (own) {
                exec("ROLLBACK");
            } else {
                exec("ROLLBACK TO op");
                exec("RELEASE op");
            }
        }
    }
    // A missing or deleted key is the call's answer and changed nothing; any
    // other failure is the database's and fails the whole batch.
    const bool answer = rc == ERROR_FILE_NOT_FOUND || rc == ERROR_KEY_DELETED || rc == ERROR_KEY_HAS_CHILDREN;
    if (rc && !own && !answer)
        batchFailure_ = rc;
    if (own)
        startRead();
    return rc;
}

int Store::beginBatch()
{
    ++batchDepth_;
    if (batchFailure_)
        return batchDepth_;
    if (batchDepth_ == 1) {
        finishRead();
        batchFailure_ = open();
        if (!batchFailure_)
            batchFailure_ = exec("BEGIN IMMEDIATE");
    } else {
        batchFailure_ = exec("SAVEPOINT batch");
    }
    return batchDepth_;
}

LSTATUS Store::commitBatch(int level)
{
    if (level != batchDepth_)
        return ERROR_INVALID_PARAMETER;
    --batchDepth_;
    LSTATUS rc = batchFailure_;
    if (!rc)
        rc = exec(batchDepth_ == 0 ? "COMMIT" : "RELEASE batch");
    if (rc && batchDepth_ > 0)
        batchFailure_ = rc;
    if (batchDepth_ == 0) {
        if (inTransaction())
            exec("ROLLBACK");
        batchFailure_ = ERROR_SUCCESS;
        startRead();
    }
    return rc;
}

void Store::rollbackBatch(int level)
{
    while (batchDepth_ >= level && batchDepth_ > 0) {
        --batchDepth_;
        if (batchDepth_ == 0) {
            if (inTransaction())
                exec("ROLLBACK");
            batchFailure_ = ERROR_SUCCESS;
            startRead();
        } else if (!batchFailure_) {
            exec("ROLLBACK TO batch");
            exec("RELEASE batch");
        }
    }
}

void Store::beginRead()
{
    if (readDepth_++ == 0)
        startRead();
}

void Store::endRead()
{
    if (readDepth_ > 0 && --readDepth_ == 0)
        finishRead();
}

void Store::startRead()
{
    // A store that does not open is left to each read to report.
    if (readDepth_ == 0 || reading_ || batchDepth_ > 0 || open() || inTransaction())
        return;
    // Deferred: no lock until the first read, and none that a writer waits for.
    reading_ = exec("BEGIN DEFERRED") == ERROR_SUCCESS;
}

const Store::FoundKey* Store::keySeen(const std::string& folded) const
{
    if (!reading_)
        return nullptr;
    const auto it = keysSeen_.find(folded);
    return it != keysSeen_.end() ? &it->second : nullptr;
}

void Store::keepKeySeen(const std::string& folded, FoundKey key)
{
    if (reading_)
        keysSeen_.insert_or_assign(folded, std::move(key));
}

void Store::finishRead()
{
    keysSeen_.clear();
    if (!reading_)
        return;
    reading_ = false;
    if (inTransaction() && exec("COMMIT") && inTransaction())
        exec("ROLLBACK");
}

LSTATUS Store::statusOf(int sqliteResult, sqlite3* db)
{
    const int system = db ? sqlite3_system_errno(db) : 0;
    switch (sqliteResult & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return ERROR_SUCCESS;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ERROR_LOCK_VIOLATION;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return ERROR_ACCESS_DENIED;
    case SQLITE_NOMEM:
    case SQLITE_TOOBIG:
        return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_FULL:
        return ERROR_DISK_FULL;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return ERROR_REGISTRY_CORRUPT;
    case SQLITE_CANTOPEN:
        return errnoStatus(system);
    case SQLITE_IOERR:
        if (system == ENOSPC || system == EDQUOT)
            return ERROR_DISK_FULL;
        if (system == EACCES || system == EPERM || system == EROFS)
            return ERROR_ACCESS_DENIED;
        return ERROR_REGISTRY_IO_FAILED;
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
        return ERROR_BADDB;
    default:
        return ERROR_REGISTRY_IO_FAILED;
    }
}

} // namespace platform::registry
