#pragma once

#include "platform/registry/SystemMessage.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace platform::registry {

// One use of a cached prepared statement of the store: bind, step, read the
// columns. The statement is reset when the use ends, ready for the next one.
// A failure to prepare (stmt is null and status says why) or to bind is kept
// and returned by the first step.
class Statement {
public:
    Statement(sqlite3_stmt* stmt, LSTATUS status);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1, as in "?1".
    Statement& bind(int index, int64_t value);
    Statement& bind(int index, std::string_view text);
    Statement& bindBlob(int index, std::span<const uint8_t> bytes);

    // One step; row tells whether it delivered a row.
    LSTATUS step(bool& row);
    // Steps to the end, for statements whose rows nobody reads.
    LSTATUS run();

    int64_t integer(int column) const;
    std::string text(int column) const;
    std::vector<uint8_t> blob(int column) const;

private:
    sqlite3_stmt* stmt_;
    LSTATUS status_;
};

} // namespace platform::registry
