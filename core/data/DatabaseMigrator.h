#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillvane {

class Connection;
class DatabaseQueue;

// Schema migrations, registered by identifier and applied in registration
// order, each once per database: applied identifiers are recorded in the
// bookkeeping table `quillvane_migrations`. Each migration runs in one write
// transaction with foreign-key checks deferred; before it commits,
// PRAGMA foreign_key_check must find no violation, else the migration
// fails with DatabaseError and its transaction is rolled back.
class DatabaseMigrator
{
public:
    using Migrate = std::function<void(Connection&)>;

    static constexpr std::string_view bookkeepingTable = "quillvane_migrations";

    // Throws std::logic_error for an identifier registered twice.
    void registerMigration(std::string identifier, Migrate migrate);

    // Applies the migrations not yet recorded. Throws DatabaseError.
    void migrate(DatabaseQueue& queue) const;

    // Recorded identifiers, in the order they were applied.
    static std::vector<std::string> appliedIdentifiers(Connection& db);

private:
    struct Migration
    {
        std::string identifier;
        Migrate migrate;
    };
    std::vector<Migration> m_migrations;
};

} // namespace quillvane
