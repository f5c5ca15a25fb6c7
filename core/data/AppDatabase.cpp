/*
 * Builds the vault database by opening a DatabaseQueue, running the migrator over it, and only
 * then wrapping the queue. The migrator holds one migration, which executes the v1 schema text.
 * inMemory takes the same path with SQLite's ":memory:" name.
 */
#include "data/AppDatabase.h"

namespace quillvane {

namespace {

constexpr std::string_view v1Schema = R"sql(
CREATE TABLE projects (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    sort_order INTEGER NOT NULL DEFAULT 0,
    color TEXT
);

CREATE TABLE tags (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL UNIQUE
);

CREATE TABLE items (
    id TEXT PRIMARY KEY,
    kind TEXT NOT NULL,
    title TEXT NOT NULL,
    project_id TEXT REFERENCES projects(id) ON DELETE SET NULL,
    service TEXT,
    environment TEXT,
    url TEXT,
    username TEXT,
    metadata_json TEXT NOT NULL DEFAULT '{}',
    favorite INTEGER NOT NULL DEFAULT 0,
    expires_at TEXT,
    last_used_at TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    deleted_at TEXT
);

CREATE INDEX items_project ON items(project_id);
CREATE INDEX items_deleted ON items(deleted_at);

CREATE TABLE item_tags (
    item_id TEXT NOT NULL REFERENCES items(id) ON DELETE CASCADE,
    tag_id TEXT NOT NULL REFERENCES tags(id) ON DELETE CASCADE,
    PRIMARY KEY (item_id, tag_id)
);

CREATE TABLE secret_blobs (
    id TEXT PRIMARY KEY,
    item_id TEXT NOT NULL REFERENCES items(id) ON DELETE CASCADE,
    field TEXT NOT NULL,
    slot INTEGER NOT NULL DEFAULT 0,
    encapsulated_key BLOB NOT NULL,
    ciphertext BLOB NOT NULL,
    created_at TEXT NOT NULL,
    UNIQUE (item_id, field, slot)
);

CREATE TABLE settings (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
)sql";

} // namespace

AppDatabase::AppDatabase(std::shared_ptr<DatabaseQueue> dbQueue)
    : m_dbQueue(std::move(dbQueue))
{
}

std::string_view AppDatabase::schemaScript()
{
    return v1Schema;
}

DatabaseMigrator AppDatabase::migrator()
{
    DatabaseMigrator migrator;
    // db.execute steps each statement of the script in turn and throws on the first that fails.
    migrator.registerMigration("v1_baseline", [](Connection& db) { db.execute(v1Schema); });
    return migrator;
}

AppDatabase AppDatabase::open(const std::string& path)
{
    auto queue = DatabaseQueue::open(path);
    // The migration runs before construction, so an AppDatabase returned by open always has the
    // migrations applied; a failure throws and returns none.
    migrator().migrate(*queue);
    return AppDatabase(std::move(queue));
}

AppDatabase AppDatabase::inMemory()
{
    return open(":memory:");
}

} // namespace quillvane
