#pragma once

#include "data/TableSet.h"

#include <sqlite3.h>

namespace quillvane {

// A compiled statement and the tables the authorizer saw it read and
// change while compiling. Private to the connection and Statement.
struct PreparedStatement
{
    PreparedStatement() = default;
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;
    ~PreparedStatement() { sqlite3_finalize(handle); }

    sqlite3_stmt* handle = nullptr;
    TableSet reads;
    TableSet writes;
    bool borrowed = false;
};

} // namespace quillvane
