/*
 * Wraps one SQLite prepared statement for the span of a read or write. The connection builds it,
 * bind resets it and fills its parameters, and step drives sqlite3_step, telling the connection
 * only about the first step of each run. The column readers decode the current row; the
 * non-optional ones turn NULL or undecodable values into DatabaseError naming the column and the
 * SQL. The destructor resets the handle and clears its bindings before handing it back.
 */
#include "data/Statement.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/PreparedStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace quillvane {

namespace {

// Only A to Z are lowered, byte by byte, so "Name" equals "nAME" but "É" and "é" differ. Unequal
// lengths fail before any byte is compared.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

// m_prepared is initialised before m_owned takes the pointer, so owned.get() is read while owned
// still holds it. This relies on the member declaration order.
Statement::Statement(Connection& connection, PreparedStatement* cached, std::unique_ptr<PreparedStatement> owned)
    : m_connection(&connection)
    , m_prepared(owned ? owned.get() : cached)
    , m_owned(std::move(owned))
{
}

// Nulling the source's m_prepared makes its destructor return early, so only this object resets
// the handle and clears the borrowed flag.
Statement::Statement(Statement&& other) noexcept
    : m_connection(other.m_connection)
    , m_prepared(std::exchange(other.m_prepared, nullptr))
    , m_owned(std::move(other.m_owned))
    , m_started(other.m_started)
{
}

Statement::~Statement()
{
    // A moved-from statement has no handle and must not touch the one it gave away.
    if (!m_prepared)
        return;
    // Leave the cached statement clean: no open read cursor, no bound copies.
    sqlite3_reset(m_prepared->handle);
    sqlite3_clear_bindings(m_prepared->handle);
    // This is cleared even for an owned copy, which m_owned then frees.
    m_prepared->borrowed = false;
}

void Statement::reset()
{
    sqlite3_reset(m_prepared->handle);
    sqlite3_clear_bindings(m_prepared->handle);
    // The next step counts as a first step again, so the connection hears of the new run.
    m_started = false;
}

void Statement::checkArgumentCount(std::size_t count) const
{
    // For example, SQL with two ? and bind(key) fails with "statement expects 2 arguments, got 1:
    // " and the SQL, before anything is bound.
    const int expected = sqlite3_bind_parameter_count(m_prepared->handle);
    if (std::size_t(expected) != count)
        throw DatabaseError(SQLITE_RANGE,
            "statement expects " + std::to_string(expected) + " arguments, got " + std::to_string(count) + ": "
                + std::string(sql()));
}

bool Statement::step()
{
    // Only the first sqlite3_step after construction or reset is wrapped in willStep and didStep.
    // Later rows of the same run are not reported.
    const bool first = !m_started;
    if (first) {
        m_connection->willStep(*m_prepared);
        m_started = true;
    }
    const int rc = sqlite3_step(m_prepared->handle);
    if (first)
        m_connection->didStep(*m_prepared);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any other result code, such as a constraint failure, is thrown as the connection's last
    // error.
    m_connection->throwLastError();
}

void Statement::run()
{
    while (step()) { }
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_prepared->handle);
}

std::string_view Statement::columnName(int index) const
{
    const char* name = sqlite3_column_name(m_prepared->handle, index);
    return name ? std::string_view(name) : std::string_view();
}

int Statement::columnIndex(std::string_view name) const
{
    const int count = columnCount();
    // On duplicate column names the first match wins.
    for (int i = 0; i < count; ++i)
        if (equalsIgnoringAsciiCase(columnName(i), name))
            return i;
    throw DatabaseError(SQLITE_RANGE, "no column " + std::string(name) + " in: " + std::string(sql()));
}

bool Statement::isNull(int index) const
{
    return sqlite3_column_type(m_prepared->handle, index) == SQLITE_NULL;
}

void Statement::requireValue(int index) const
{
    if (isNull(index))
        failColumn(index, "unexpected NULL");
}

void Statement::failColumn(int index, const std::string& problem) const
{
    throw DatabaseError(SQLITE_MISMATCH,
        "unreadable value in column " + std::string(columnName(index)) + ": " + problem + " (in: " + std::string(sql())
            + ")");
}

std::string_view Statement::textView(int index) const
{
    const auto* text = sqlite3_column_text(m_prepared->handle, index);
    if (!text)
        return {};
    // The pointer is taken before the byte count, the order SQLite needs for the length to
    // describe the converted text. NULL gives an empty view, the same as empty text, which is why
    // text() checks for NULL first.
    return {reinterpret_cast<const char*>(text), std::size_t(sqlite3_column_bytes(m_prepared->handle, index))};
}

std::optional<std::string_view> Statement::optionalTextView(int index) const
{
    // One call instead of a type check and a read: SQLite gives no text
    // pointer for NULL only.
    const auto* text = sqlite3_column_text(m_prepared->handle, index);
    if (!text)
        return std::nullopt;
    return std::string_view(
        reinterpret_cast<const char*>(text), std::size_t(sqlite3_column_bytes(m_prepared->handle, index)));
}

std::string Statement::text(int index) const
{
    requireValue(index);
    return std::string(textView(index));
}

std::optional<std::string> Statement::optionalText(int index) const
{
    // This costs one more call into SQLite than optionalTextView.
    if (isNull(index))
        return std::nullopt;
    return std::string(textView(index));
}

std::int64_t Statement::int64(int index) const
{
    requireValue(index);
    return sqlite3_column_int64(m_prepared->handle, index);
}

std::optional<std::int64_t> Statement::optionalInt64(int index) const
{
    if (isNull(index))
        return std::nullopt;
    return sqlite3_column_int64(m_prepared->handle, index);
}

bool Statement::boolean(int index) const
{
    // Any non-zero integer is true. NULL throws through int64.
    return int64(index) != 0;
}

double Statement::real(int index) const
{
    requireValue(index);
    return sqlite3_column_double(m_prepared->handle, index);
}

Timestamp Statement::timestamp(int index) const
{
    requireValue(index);
    const std::string_view raw = textView(index);
    const auto parsed = parseDatabaseTimestamp(raw);
    // For example, a stored "soon" fails with a message quoting that text.
    if (!parsed)
        failColumn(index, "\"" + std::string(raw) + "\" is not a timestamp");
    return *parsed;
}

std::optional<Timestamp> Statement::optionalTimestamp(int index) const
{
    if (isNull(index))
        return std::nullopt;
    // Only NULL gives none; malformed text still throws.
    return timestamp(index);
}

std::vector<std::uint8_t> Statement::blob(int index) const
{
    requireValue(index);
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_prepared->handle, index));
    const int size = sqlite3_column_bytes(m_prepared->handle, index);
    // SQLite gives a null pointer for a zero-length blob, so an empty vector comes back either
    // way.
    if (!bytes || size <= 0)
        return {};
    return {bytes, bytes + size};
}

std::string_view Statement::sql() const
{
    const char* text = sqlite3_sql(m_prepared->handle);
    return text ? std::string_view(text) : std::string_view();
}

void Statement::bindNull(int index)
{
    if (sqlite3_bind_null(m_prepared->handle, index) != SQLITE_OK)
        m_connection->throwLastError();
}

void Statement::bindInt64(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(m_prepared->handle, index, value) != SQLITE_OK)
        m_connection->throwLastError();
}

void Statement::bindDouble(int index, double value)
{
    if (sqlite3_bind_double(m_prepared->handle, index, value) != SQLITE_OK)
        m_connection->throwLastError();
}

void Statement::bindText(int index, std::string_view value)
{
    // SQLite copies the text, so temporaries (formatted timestamps) are fine.
    if (sqlite3_bind_text64(m_prepared->handle, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8)
        != SQLITE_OK)
        m_connection->throwLastError();
}

void Statement::bindBlob(int index, std::span<const std::uint8_t> value)
{
    // A zero-length blob is still a blob, not NULL: pass a non-null pointer.
    static const std::uint8_t empty = 0;
    const void* data = value.empty() ? &empty : value.data();
    if (sqlite3_bind_blob64(m_prepared->handle, index, data, value.size(), SQLITE_TRANSIENT) != SQLITE_OK)
        m_connection->throwLastError();
}

} // namespace quillvane
