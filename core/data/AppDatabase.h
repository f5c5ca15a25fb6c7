#pragma once

#include "data/DatabaseMigrator.h"
#include "data/DatabaseQueue.h"

#include <memory>
#include <string>
#include <string_view>

namespace quillvane {

// The vault database: one serialised queue with the schema applied.
// Copies share the queue.
class AppDatabase
{
public:
    // Opens or creates the file and applies pending migrations. Throws
    // DatabaseError, e.g. SQLITE_NOTADB "file is not a database".
    static AppDatabase open(const std::string& path);
    // The same schema in a private in-memory database.
    static AppDatabase inMemory();

    const std::shared_ptr<DatabaseQueue>& dbQueue() const noexcept { return m_dbQueue; }

    // The vault's migrations: only "v1_baseline", which runs schemaScript.
    static DatabaseMigrator migrator();
    // The v1 schema, the vault file's format; never edited once released.
    static std::string_view schemaScript();

private:
    explicit AppDatabase(std::shared_ptr<DatabaseQueue> dbQueue);

    std::shared_ptr<DatabaseQueue> m_dbQueue;
};

} // namespace quillvane
