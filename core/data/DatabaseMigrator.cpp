/*
 * Applies registered schema migrations through a DatabaseQueue. migrate first ensures the
 * bookkeeping table exists and reads the applied identifiers in one write. It then walks
 * m_migrations in registration order and runs each pending one in its own write, together with the
 * foreign-key check and the INSERT of its identifier. A throw anywhere in that write rolls back
 * both the schema change and its record.
 */
#include "data/DatabaseMigrator.h"

#include "data/DatabaseError.h"
#include "data/DatabaseQueue.h"

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace quillvane {

namespace {

// step() returning true means sqlite_master has a row of that name, so the table exists.
bool bookkeepingExists(Connection& db)
{
    Statement statement = db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    statement.bind(DatabaseMigrator::bookkeepingTable);
    return statement.step();
}

// Names the first violation so the failure says what is wrong.
void checkForeignKeys(Connection& db, const std::string& identifier)
{
    // Only the first reported violation is read; no row means the check found none.
    Statement check = db.prepare("PRAGMA foreign_key_check");
    if (!check.step())
        return;
    const std::string table = check.text(0);
    const std::string rowId = check.isNull(1) ? "?" : std::to_string(check.int64(1));
    const std::string parent = check.text(2);
    throw DatabaseError(SQLITE_CONSTRAINT_FOREIGNKEY,
        "migration " + identifier + " leaves a FOREIGN KEY violation: row " + rowId + " of " + table
            + " refers to a missing row of " + parent);
}

} // namespace

void DatabaseMigrator::registerMigration(std::string identifier, Migrate migrate)
{
    // Duplicates are refused before anything is appended, so identifiers in m_migrations stay
    // unique.
    const bool taken = std::any_of(
        m_migrations.begin(), m_migrations.end(), [&](const Migration& m) { return m.identifier == identifier; });
    if (taken)
        throw std::logic_error("migration registered twice: " + identifier);
    m_migrations.push_back({std::move(identifier), std::move(migrate)});
}

std::vector<std::string> DatabaseMigrator::appliedIdentifiers(Connection& db)
{
    std::vector<std::string> identifiers;
    if (!bookkeepingExists(db))
        return identifiers;
    // Ordering by rowid gives insertion order, and each identifier is inserted as its migration
    // commits.
    Statement statement = db.prepare("SELECT identifier FROM quillvane_migrations ORDER BY rowid");
    while (statement.step())
        identifiers.push_back(statement.text(0));
    return identifiers;
}

void DatabaseMigrator::migrate(DatabaseQueue& queue) const
{
    const std::vector<std::string> applied = queue.write([](Connection& db) {
        if (!bookkeepingExists(db))
            db.execute("CREATE TABLE quillvane_migrations (identifier TEXT NOT NULL PRIMARY KEY)");
        return appliedIdentifiers(db);
    });
    for (const Migration& migration : m_migrations) {
        // Only the identifier is compared, so a recorded migration is skipped whatever its body
        // now does.
        if (std::find(applied.begin(), applied.end(), migration.identifier) != applied.end())
            continue;
        queue.write([&](Connection& db) {
            // Lets a migration rebuild tables in any order; integrity is
            // checked once, below. The pragma ends with the transaction.
            db.execute("PRAGMA defer_foreign_keys = ON");
            migration.migrate(db);
            // This runs before the INSERT, so a violation throws, the queue rolls back, and the
            // migration stays unrecorded for the next migrate call.
            checkForeignKeys(db, migration.identifier);
            db.execute("INSERT INTO quillvane_migrations (identifier) VALUES (?)", migration.identifier);
        });
    }
}

} // namespace quillvane
