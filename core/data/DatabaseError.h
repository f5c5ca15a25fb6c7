#pragma once

#include <stdexcept>
#include <string>

namespace quillvane {

// A failure reported by SQLite, or a stored value this layer cannot decode
// (then the code is SQLITE_MISMATCH). what() is SQLite's own message, or
// ours naming the table, row and column.
class DatabaseError : public std::runtime_error
{
public:
    DatabaseError(int extendedCode, const std::string& message);

    // The primary result code (SQLITE_CONSTRAINT, SQLITE_NOTADB, ...).
    int code() const noexcept { return m_extendedCode & 0xff; }
    // The extended code (SQLITE_CONSTRAINT_UNIQUE, ...).
    int extendedCode() const noexcept { return m_extendedCode; }

private:
    int m_extendedCode;
};

} // namespace quillvane
