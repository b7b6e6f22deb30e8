/*
 * Wraps one use of a prepared statement that the store keeps. Binding calls chain and hold back
 * the first error, which step() then returns without running anything, so callers check once. The
 * column readers are valid only after a step that delivered a row and before the next step or the
 * end of the object.
 */
#include "platform/registry/Statement.h"

#include "platform/registry/Store.h"

#include <sqlite3.h>

namespace platform::registry {

Statement::Statement(sqlite3_stmt* stmt, LSTATUS status)
    : stmt_(stmt)
    , status_(status)
{
}

Statement::~Statement()
{
    // Frees the copied parameters and ends the use. Uses of the same SQL text share one
    // sqlite3_stmt, so one must end before the next begins.
    if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

Statement& Statement::bind(int index, int64_t value)
{
    // A null stmt_ comes with an error status, so this test also keeps it away from SQLite.
    if (!status_)
        status_ = Store::statusOf(sqlite3_bind_int64(stmt_, index, value), sqlite3_db_handle(stmt_));
    return *this;
}

Statement& Statement::bind(int index, std::string_view text)
{
    if (!status_)
        status_ = Store::statusOf(
            sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
            sqlite3_db_handle(stmt_));
    return *this;
}

Statement& Statement::bindBlob(int index, std::span<const uint8_t> bytes)
{
    if (status_)
        return *this;
    // A blob of no bytes must still be a blob: a null pointer would bind NULL.
    const int rc = bytes.empty()
        ? sqlite3_bind_zeroblob(stmt_, index, 0)
        : sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    status_ = Store::statusOf(rc, sqlite3_db_handle(stmt_));
    return *this;
}

LSTATUS Statement::step(bool& row)
{
    row = false;
    if (status_)
        return status_;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        row = true;
        return ERROR_SUCCESS;
    }
    if (rc == SQLITE_DONE)
        return ERROR_SUCCESS;
    // Kept, so a later step returns the same error instead of running the statement again.
    status_ = Store::statusOf(rc, sqlite3_db_handle(stmt_));
    return status_;
}

LSTATUS Statement::run()
{
    bool row = true;
    LSTATUS rc = ERROR_SUCCESS;
    while (row && !rc)
        rc = step(row);
    return rc;
}

int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

std::string Statement::text(int column) const
{
    // Text before size: the conversion to UTF-8 may change the byte count.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::vector<uint8_t> Statement::blob(int column) const
{
    // SQLite gives a null pointer for a blob of no bytes, which becomes an empty vector.
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
    return p ? std::vector<uint8_t>(p, p + sqlite3_column_bytes(stmt_, column)) : std::vector<uint8_t>();
}

} // namespace platform::registry
