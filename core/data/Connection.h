#pragma once

#include "data/Statement.h"
#include "data/TableSet.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace quillvane {

struct PreparedStatement;

// The one SQLite connection of a DatabaseQueue. Callers only ever see it
// as the argument of a read or write function, and may use it only there.
//
// It also does the bookkeeping observation needs: an authorizer records,
// when a statement is compiled, which tables it reads and which it
// changes (including the tables of foreign-key actions and the truncating
// `DELETE FROM t`, which the update hook never reports), and the update
// hook adds the tables of rows changed by cascades as a second source.
class Connection
{
public:
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs a script of one or more statements without arguments.
    void execute(std::string_view sql);

    // Runs one statement with bound arguments.
    template <typename... Args>
    void execute(std::string_view sql, const Args&... args)
    {
        Statement statement = prepare(sql);
        statement.bind(args...);
        statement.run();
    }

    // Rows changed by the last INSERT, UPDATE or DELETE (cascades excluded).
    std::int64_t changes() const;

    // A cached prepared statement for exactly one SQL statement.
    Statement prepare(std::string_view sql);

private:
    friend class DatabaseQueue;
    friend class Statement;

    enum class Mode { idle, read, write };

    explicit Connection(const std::string& path);

    // Transactions, driven by the queue only.
    void begin(Mode mode);
    void commit();
    void rollback() noexcept;
    TableSet takeChangedTables();
    void recordReadsInto(TableSet* tables) noexcept { m_observedReads = tables; }

    // Around the first step of a statement after a reset.
    void willStep(PreparedStatement& statement);
    void didStep(PreparedStatement& statement) noexcept;

    std::unique_ptr<PreparedStatement> compile(std::string_view sql, unsigned flags);
    void runInternal(PreparedStatement& statement);
    [[noreturn]] void throwLastError() const;
    void requireTransaction() const;

    static int authorize(
        void* self, int action, const char* first, const char* second, const char* database, const char* trigger);
    static void rowChanged(void* self, int operation, const char* database, const char* table, long long rowId);

    sqlite3* m_db = nullptr;
    Mode m_mode = Mode::idle;
    std::map<std::string, std::unique_ptr<PreparedStatement>, std::less<>> m_cache;
    PreparedStatement* m_authorizing = nullptr; // statement whose tables the authorizer records
    bool m_internal = false;                    // our own transaction statements are running
    TableSet m_changed;                         // tables changed in the current write transaction
    TableSet* m_observedReads = nullptr;        // tables read by the running observation fetch
    std::unique_ptr<PreparedStatement> m_beginDeferred;
    std::unique_ptr<PreparedStatement> m_beginImmediate;
    std::unique_ptr<PreparedStatement> m_commit;
    std::unique_ptr<PreparedStatement> m_rollback;
};

} // namespace quillvane
