#include "data/Connection.h"

#include "data/DatabaseError.h"
#include "data/PreparedStatement.h"

#include <sqlite3.h>

#include <stdexcept>
#include <utility>

namespace quillvane {

namespace {

// Cached statements are keyed by SQL text; the program's texts are a small
// fixed set, so this only bounds a runaway caller.
constexpr std::size_t statementCacheLimit = 256;

// Whether the text after a compiled statement holds no further statement
// (only blanks, semicolons or comments).
bool nothingFollows(sqlite3* db, const char* tail, const char* end)
{
    while (tail < end && (*tail == ' ' || *tail == '\t' || *tail == '\n' || *tail == '\r' || *tail == ';'))
        ++tail;
    if (tail == end)
        return true;
    sqlite3_stmt* next = nullptr;
    const int rc = sqlite3_prepare_v2(db, tail, int(end - tail), &next, nullptr);
    sqlite3_finalize(next);
    return rc == SQLITE_OK && next == nullptr;
}

} // namespace

Connection::Connection(const std::string& path)
{
    // The queue serialises every use of the connection, so SQLite's own
    // per-call mutex would only cost time.
    const int rc = sqlite3_open_v2(
        path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        const int code = m_db ? sqlite3_extended_errcode(m_db) : rc;
        sqlite3_close_v2(m_db);
        throw DatabaseError(code, message);
    }
    try {
        sqlite3_extended_result_codes(m_db, 1);
        if (sqlite3_exec(m_db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) != SQLITE_OK)
            throwLastError();
        sqlite3_set_authorizer(m_db, &Connection::authorize, this);
        sqlite3_update_hook(m_db, &Connection::rowChanged, this);
        m_internal = true;
        m_beginDeferred = compile("BEGIN DEFERRED", SQLITE_PREPARE_PERSISTENT);
        m_beginImmediate = compile("BEGIN IMMEDIATE", SQLITE_PREPARE_PERSISTENT);
        m_commit = compile("COMMIT", SQLITE_PREPARE_PERSISTENT);
        m_rollback = compile("ROLLBACK", SQLITE_PREPARE_PERSISTENT);
        m_internal = false;
    } catch (...) {
        m_beginDeferred.reset();
        m_beginImmediate.reset();
        m_commit.reset();
        m_rollback.reset();
        sqlite3_close_v2(m_db);
        throw;
    }
}

Connection::~Connection()
{
    m_cache.clear();
    m_beginDeferred.reset();
    m_beginImmediate.reset();
    m_commit.reset();
    m_rollback.reset();
    sqlite3_close_v2(m_db);
}

void Connection::throwLastError() const
{
    throw DatabaseError(sqlite3_extended_errcode(m_db), sqlite3_errmsg(m_db));
}

void Connection::requireTransaction() const
{
    if (m_mode == Mode::idle)
        throw std::logic_error("the database connection is used outside a read or write function");
}

std::unique_ptr<PreparedStatement> Connection::compile(std::string_view sql, unsigned flags)
{
    auto prepared = std::make_unique<PreparedStatement>();
    const char* tail = nullptr;
    m_authorizing = prepared.get();
    const int rc = sqlite3_prepare_v3(m_db, sql.data(), int(sql.size()), flags, &prepared->handle, &tail);
    m_authorizing = nullptr;
    if (rc != SQLITE_OK)
        throwLastError();
    if (!prepared->handle)
        throw DatabaseError(SQLITE_MISUSE, "no SQL statement in: " + std::string(sql));
    if (!nothingFollows(m_db, tail, sql.data() + sql.size()))
        throw DatabaseError(SQLITE_MISUSE, "more than one SQL statement where one was expected: " + std::string(sql));
    return prepared;
}

Statement Connection::prepare(std::string_view sql)
{
    requireTransaction();
    if (const auto found = m_cache.find(sql); found != m_cache.end()) {
        PreparedStatement& cached = *found->second;
        if (!cached.borrowed) {
            cached.borrowed = true;
            return Statement(*this, &cached, nullptr);
        }
        // The same text is already being stepped (a nested query): use a
        // private copy rather than disturb it.
        return Statement(*this, nullptr, compile(sql, 0));
    }
    auto prepared = compile(sql, SQLITE_PREPARE_PERSISTENT);
    if (m_cache.size() >= statementCacheLimit)
        std::erase_if(m_cache, [](const auto& entry) { return !entry.second->borrowed; });
    PreparedStatement* cached = prepared.get();
    m_cache.emplace(std::string(sql), std::move(prepared));
    cached->borrowed = true;
    return Statement(*this, cached, nullptr);
}

void Connection::execute(std::string_view sql)
{
    requireTransaction();
    const char* position = sql.data();
    const char* const end = sql.data() + sql.size();
    while (position < end) {
        PreparedStatement prepared;
        const char* tail = nullptr;
        m_authorizing = &prepared;
        const int rc = sqlite3_prepare_v2(m_db, position, int(end - position), &prepared.handle, &tail);
        m_authorizing = nullptr;
        if (rc != SQLITE_OK)
            throwLastError();
        if (!prepared.handle)
            break; // only comments or blanks were left
        position = tail;
        willStep(prepared);
        int stepped;
        while ((stepped = sqlite3_step(prepared.handle)) == SQLITE_ROW) { }
        didStep(prepared);
        if (stepped != SQLITE_DONE)
            throwLastError();
    }
}

std::int64_t Connection::changes() const
{
    requireTransaction();
    return sqlite3_changes64(m_db);
}

void Connection::willStep(PreparedStatement& statement)
{
    requireTransaction();
    // A read transaction promises no change: observers are only told about
    // committed writes, so a write slipped into a read would go unseen.
    if (m_mode == Mode::read && !sqlite3_stmt_readonly(statement.handle))
        throw DatabaseError(SQLITE_READONLY,
            "attempt to change the database inside a read transaction: " + std::string(sqlite3_sql(statement.handle)));
    // A schema change makes SQLite recompile inside the step; let the
    // authorizer record into this statement then too.
    m_authorizing = &statement;
}

void Connection::didStep(PreparedStatement& statement) noexcept
{
    m_authorizing = nullptr;
    if (m_mode == Mode::write)
        m_changed.insert(statement.writes);
    if (m_observedReads)
        m_observedReads->insert(statement.reads);
}

void Connection::runInternal(PreparedStatement& statement)
{
    m_internal = true;
    const int rc = sqlite3_step(statement.handle);
    m_internal = false;
    sqlite3_reset(statement.handle);
    if (rc != SQLITE_DONE)
        throwLastError();
}

void Connection::begin(Mode mode)
{
    // Writes take the write lock at once, so a write never fails half-way
    // for want of upgrading a shared lock.
    runInternal(mode == Mode::write ? *m_beginImmediate : *m_beginDeferred);
    m_mode = mode;
    m_changed.clear();
}

void Connection::commit()
{
    if (sqlite3_get_autocommit(m_db)) {
        // SQLite already rolled the transaction back (for example after
        // SQLITE_FULL, or ON CONFLICT ROLLBACK) and the function went on.
        m_mode = Mode::idle;
        m_changed.clear();
        m_observedReads = nullptr;
        throw DatabaseError(SQLITE_ABORT, "the transaction was rolled back by an error inside it");
    }
    try {
        runInternal(*m_commit);
    } catch (...) {
        rollback();
        throw;
    }
    m_mode = Mode::idle;
    m_observedReads = nullptr;
}

void Connection::rollback() noexcept
{
    if (!sqlite3_get_autocommit(m_db)) {
        m_internal = true;
        sqlite3_step(m_rollback->handle);
        m_internal = false;
        sqlite3_reset(m_rollback->handle);
    }
    m_mode = Mode::idle;
    m_changed.clear();
    m_observedReads = nullptr;
}

TableSet Connection::takeChangedTables()
{
    return std::exchange(m_changed, TableSet());
}

int Connection::authorize(void* self, int action, const char* first, const char*, const char*, const char*)
{
    auto& connection = *static_cast<Connection*>(self);
    switch (action) {
    case SQLITE_TRANSACTION:
        // Only the queue begins and ends transactions; a COMMIT inside a
        // function would split its work and bypass observation.
        return connection.m_internal ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_READ:
        if (connection.m_authorizing && first)
            connection.m_authorizing->reads.insert(first);
        break;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        if (connection.m_authorizing && first)
            connection.m_authorizing->writes.insert(first);
        break;
    default: break;
    }
    return SQLITE_OK;
}

void Connection::rowChanged(void* self, int, const char*, const char* table, long long)
{
    auto& connection = *static_cast<Connection*>(self);
    if (connection.m_mode == Mode::write && table)
        connection.m_changed.insert(table);
}

} // namespace quillvane
