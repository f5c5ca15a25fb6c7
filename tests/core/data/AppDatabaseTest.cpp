#include "DataTestSupport.h"

#include "data/DatabaseError.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <set>

using namespace quillvane;
using namespace quillvane::testing_support;

namespace {

// "name|type|notnull|default|pk" per column, in column order.
std::vector<std::string> columnsOf(Connection& db, const std::string& table)
{
    std::vector<std::string> columns;
    // notnull is quoted because it is an SQL keyword. dflt_value is the default's SQL text, so
    // items.metadata_json reads as metadata_json|TEXT|1|'{}'|0.
    Statement info = db.prepare("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)");
    info.bind(table);
    // A column with no default has a NULL dflt_value, turned into an empty field: id|TEXT|0||1.
    // The last field is the column's 1-based position in the primary key, or 0 if it is not part
    // of it.
    while (info.step())
        columns.push_back(info.text(0) + "|" + info.text(1) + "|" + std::to_string(info.int64(2)) + "|"
            + info.optionalText(3).value_or("") + "|" + std::to_string(info.int64(4)));
    return columns;
}

std::set<std::string> foreignKeysOf(Connection& db, const std::string& table)
{
    std::set<std::string> keys;
    Statement list
        = db.prepare("SELECT \"from\", \"table\", \"to\", on_update, on_delete FROM pragma_foreign_key_list(?)");
    list.bind(table);
    while (list.step())
        keys.insert(list.text(0) + "->" + list.text(1) + "(" + list.text(2) + ") ON UPDATE " + list.text(3)
            + " ON DELETE " + list.text(4));
    return keys;
}

// "origin:name(columns)" with autoindex names left out; "unique" appended.
std::set<std::string> indexesOf(Connection& db, const std::string& table)
{
    std::set<std::string> indexes;
    Statement list = db.prepare("SELECT name, \"unique\", origin FROM pragma_index_list(?)");
    list.bind(table);
    while (list.step()) {
        const std::string name = list.text(0);
        std::string columns;
        // This second statement is prepared and stepped while list is still mid-iteration, so the
        // helper depends on the connection allowing nested statements.
        Statement info = db.prepare("SELECT name FROM pragma_index_info(?) ORDER BY seqno");
        info.bind(name);
        while (info.step())
            columns += (columns.empty() ? "" : ",") + info.text(0);
        // Origin c marks an index made by CREATE INDEX. Indexes with origin pk or u carry
        // generated autoindex names, so only c keeps its name. For example, items_project becomes
        // c:items_project(project_id), while the items key becomes pk:(id) unique.
        const std::string origin = list.text(2);
        indexes.insert(
            origin + ":" + (origin == "c" ? name : "") + "(" + columns + ")" + (list.boolean(1) ? " unique" : ""));
    }
    return indexes;
}

// One table's expected shape, with each field in the exact format its helper produces, so
// EXPECT_EQ compares them directly.
struct ExpectedTable
{
    std::string name;
    std::vector<std::string> columns;
    std::set<std::string> foreignKeys;
    std::set<std::string> indexes;
};

// Tables are listed in creation order. In item_tags the two-column key shows pk positions 1 and 2,
// and its index lists both columns in key order.
const std::vector<ExpectedTable> expectedSchema{
    {"projects", {"id|TEXT|0||1", "name|TEXT|1||0", "sort_order|INTEGER|1|0|0", "color|TEXT|0||0"}, {},
        {"pk:(id) unique", "u:(name) unique"}},
    {"tags", {"id|TEXT|0||1", "name|TEXT|1||0"}, {}, {"pk:(id) unique", "u:(name) unique"}},
    {"items",
        {"id|TEXT|0||1", "kind|TEXT|1||0", "title|TEXT|1||0", "project_id|TEXT|0||0", "service|TEXT|0||0",
            "environment|TEXT|0||0", "url|TEXT|0||0", "username|TEXT|0||0", "metadata_json|TEXT|1|'{}'|0",
            "favorite|INTEGER|1|0|0", "expires_at|TEXT|0||0", "last_used_at|TEXT|0||0", "created_at|TEXT|1||0",
            "updated_at|TEXT|1||0", "deleted_at|TEXT|0||0"},
        {"project_id->projects(id) ON UPDATE NO ACTION ON DELETE SET NULL"},
        {"pk:(id) unique", "c:items_project(project_id)", "c:items_deleted(deleted_at)"}},
    {"item_tags", {"item_id|TEXT|1||1", "tag_id|TEXT|1||2"},
        {"item_id->items(id) ON UPDATE NO ACTION ON DELETE CASCADE",
            "tag_id->tags(id) ON UPDATE NO ACTION ON DELETE CASCADE"},
        {"pk:(item_id,tag_id) unique"}},
    {"secret_blobs",
        {"id|TEXT|0||1", "item_id|TEXT|1||0", "field|TEXT|1||0", "slot|INTEGER|1|0|0", "encapsulated_key|BLOB|1||0",
            "ciphertext|BLOB|1||0", "created_at|TEXT|1||0"},
        {"item_id->items(id) ON UPDATE NO ACTION ON DELETE CASCADE"},
        {"pk:(id) unique", "u:(item_id,field,slot) unique"}},
    {"settings", {"key|TEXT|0||1", "value|TEXT|1||0"}, {}, {"pk:(key) unique"}},
};

// Reads the identifiers recorded in the database through its own queue, so the result reflects
// what the migrator stored.
std::vector<std::string> appliedMigrations(AppDatabase& database)
{
    return database.dbQueue()->read([](Connection& db) { return DatabaseMigrator::appliedIdentifiers(db); });
}

} // namespace

TEST(AppDatabaseSchema, MatchesTheFileFormat)
{
    auto database = AppDatabase::inMemory();
    database.dbQueue()->read([](Connection& db) {
        for (const ExpectedTable& table : expectedSchema) {
            // One loop covers every table, so each failure is tagged with the table's name.
            SCOPED_TRACE(table.name);
            EXPECT_EQ(columnsOf(db, table.name), table.columns);
            EXPECT_EQ(foreignKeysOf(db, table.name), table.foreignKeys);
            EXPECT_EQ(indexesOf(db, table.name), table.indexes);
        }
        // Creation order, and the two explicit indexes word for word.
        std::vector<std::string> objects;
        // sqlite_master's rowid follows creation order. Internal sqlite_% objects and the
        // migrator's bookkeeping table are left out, so only the schema script's objects remain.
        Statement master = db.prepare("SELECT type, name, sql FROM sqlite_master "
                                      "WHERE name NOT LIKE 'sqlite_%' AND name <> 'quillvane_migrations' "
                                      "ORDER BY rowid");
        while (master.step()) {
            objects.push_back(master.text(0) + " " + master.text(1));
            // Each explicit index must match its stored CREATE text exactly. items_project indexes
            // project_id, and every other index is expected on deleted_at.
            if (master.text(0) == "index") {
                EXPECT_EQ(master.text(2),
                    "CREATE INDEX " + master.text(1) + " ON items("
                        + (master.text(1) == "items_project" ? "project_id" : "deleted_at") + ")");
            }
        }
        // The indexes must appear right after items and before item_tags, matching the order the
        // script creates them.
        EXPECT_EQ(objects,
            (std::vector<std::string>{"table projects", "table tags", "table items", "index items_project",
                "index items_deleted", "table item_tags", "table secret_blobs", "table settings"}));
    });
}

TEST(AppDatabaseSchema, ConnectionEnforcesForeignKeysAndKeepsTheRollbackJournal)
{
    TemporaryDirectory directory;
    // A file is used because an in-memory database reports its journal mode as memory, so the
    // delete mode can only be seen on disk.
    auto database = AppDatabase::open(directory.file("vault.db"));
    // SQLite counts these pragma queries as possible writes.
    database.dbQueue()->write([](Connection& db) {
        Statement foreignKeys = db.prepare("PRAGMA foreign_keys");
        ASSERT_TRUE(foreignKeys.step());
        EXPECT_EQ(foreignKeys.int64(0), 1);
        Statement journal = db.prepare("PRAGMA journal_mode");
        ASSERT_TRUE(journal.step());
        // delete is SQLite's rollback journal mode; wal or memory here would fail the check.
        EXPECT_EQ(journal.text(0), "delete");
    });
}

TEST(AppDatabaseMigration, RunsOnceAndIsNotRepeatedOnReopen)
{
    TemporaryDirectory directory;
    const std::string path = directory.file("vault.db");
    {
        // The inner block destroys the first AppDatabase before the same file is opened again.
        auto database = AppDatabase::open(path);
        EXPECT_EQ(appliedMigrations(database), std::vector<std::string>{"v1_baseline"});
        // A mark the schema script would undo (or fail on) if it ran again.
        database.dbQueue()->write([](Connection& db) { db.execute("DROP INDEX items_deleted"); });
    }
    auto reopened = AppDatabase::open(path);
    EXPECT_EQ(appliedMigrations(reopened), std::vector<std::string>{"v1_baseline"});
    const bool indexBack = reopened.dbQueue()->read([](Connection& db) {
        Statement find = db.prepare("SELECT 1 FROM sqlite_master WHERE name = 'items_deleted'");
        return find.step();
    });
    // Re-running the baseline would bring items_deleted back or fail, so a still-missing index
    // shows reopening ran no migration. The identifier list alone would not prove this.
    EXPECT_FALSE(indexBack);
}

TEST(AppDatabaseMigration, FileThatIsNotADatabaseFailsClearly)
{
    TemporaryDirectory directory;
    const std::string path = directory.file("vault.db");
    // The file exists and has content, so opening it must fail on the content, not on the path.
    std::ofstream(path) << "KEY=value\nthis is a plain text file, not an SQLite database, at all.\n";
    try {
        (void)AppDatabase::open(path);
        FAIL() << "opened a text file as a database";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.code(), SQLITE_NOTADB);
        EXPECT_STREQ(error.what(), "file is not a database");
    }
}

TEST(AppDatabaseMigration, UnreachablePathFailsWithCantOpen)
{
    TemporaryDirectory directory;
    // missing-folder is never created inside the temporary directory, so the file's parent does
    // not exist.
    try {
        (void)AppDatabase::open(directory.file("missing-folder/vault.db"));
        FAIL() << "opened a file in a missing folder";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.code(), SQLITE_CANTOPEN);
        EXPECT_STREQ(error.what(), "unable to open database file");
    }
}

TEST(AppDatabaseMigration, ForeignKeyViolationAbortsTheMigrationAndLeavesNoTrace)
{
    // A bare queue and migrator are used instead of AppDatabase, so only the two migrations
    // registered here run.
    auto queue = DatabaseQueue::open(":memory:");
    DatabaseMigrator migrator;
    // Migrations run in registration order, so parent exists before bad creates its child table.
    migrator.registerMigration("good", [](Connection& db) { db.execute("CREATE TABLE parent (id TEXT PRIMARY KEY)"); });
    migrator.registerMigration("bad", [](Connection& db) {
        // The INSERT names a parent id that does not exist. The test expects the foreign key error
        // to come out of migrate, with the migration's name in the message.
        db.execute("CREATE TABLE child (parent_id TEXT REFERENCES parent(id));"
                   "INSERT INTO child (parent_id) VALUES ('missing');");
    });
    try {
        migrator.migrate(*queue);
        FAIL() << "the violation went through";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.extendedCode(), SQLITE_CONSTRAINT_FOREIGNKEY);
        EXPECT_NE(std::string(error.what()).find("migration bad"), std::string::npos) << error.what();
    }
    // good stays recorded, while bad leaves neither an identifier nor its child table. Each
    // migration commits or rolls back on its own.
    queue->read([](Connection& db) {
        EXPECT_EQ(DatabaseMigrator::appliedIdentifiers(db), std::vector<std::string>{"good"});
        Statement child = db.prepare("SELECT 1 FROM sqlite_master WHERE name = 'child'");
        EXPECT_FALSE(child.step());
    });
}

TEST(AppDatabaseMigration, IdentifierCanBeRegisteredOnlyOnce)
{
    DatabaseMigrator migrator;
    migrator.registerMigration("v1_baseline", [](Connection&) {});
    // A duplicate is refused at registration with std::logic_error, before any database is
    // touched.
    EXPECT_THROW(migrator.registerMigration("v1_baseline", [](Connection&) {}), std::logic_error);
}

// Each test gets a fresh in-memory database seeded by SetUp. It holds project P, tags T1 and T2,
// and items A and B, each in P, linked to both tags, with blobs in slots 0 and 1 of field key.
// Counts start from 2 items, 4 links and 4 blobs.
class AppDatabaseConstraints : public ::testing::Test
{
protected:
    // Returns the first column of the first row, so the SQL must produce at least one row.
    std::int64_t count(const std::string& sql)
    {
        return database.dbQueue()->read([&](Connection& db) {
            Statement statement = db.prepare(sql);
            statement.step();
            return statement.int64(0);
        });
    }
    void write(const std::function<void(Connection&)>& body) { database.dbQueue()->write(body); }

    void SetUp() override
    {
        write([&](Connection& db) {
            db.execute("INSERT INTO projects (id, name) VALUES ('P', 'Payments')");
            db.execute("INSERT INTO tags (id, name) VALUES ('T1', 'backend'), ('T2', 'ops')");
            // Both items get the same fixed timestamps; only their ids and titles differ.
            for (const char* id : {"A", "B"}) {
                db.execute("INSERT INTO items (id, kind, title, project_id, created_at, updated_at) "
                           "VALUES (?, 'apiKey', ?, 'P', '2024-03-01 00:00:00.000', '2024-03-01 00:00:00.000')",
                    id, id);
                // id is passed twice, once for each placeholder.
                db.execute("INSERT INTO item_tags (item_id, tag_id) VALUES (?, 'T1'), (?, 'T2')", id, id);
                // Blob ids are the item id plus the slot number (A0, A1, B0, B1), so all four
                // primary keys differ.
                for (int slot : {0, 1})
                    db.execute("INSERT INTO secret_blobs (id, item_id, field, slot, encapsulated_key, ciphertext, "
                               "created_at) VALUES (?, ?, 'key', ?, x'01', x'02', '2024-03-01 00:00:00.000')",
                        std::string(id) + std::to_string(slot), id, slot);
            }
        });
    }

    // Built during construction, so it already exists when SetUp writes to it.
    AppDatabase database = AppDatabase::inMemory();
};

TEST_F(AppDatabaseConstraints, DeletingAProjectKeepsItsItemsWithoutProject)
{
    // project_id is ON DELETE SET NULL, so both items survive with their project cleared.
    write([](Connection& db) { db.execute("DELETE FROM projects WHERE id = 'P'"); });
    EXPECT_EQ(count("SELECT COUNT(*) FROM items"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM items WHERE project_id IS NOT NULL"), 0);
}

TEST_F(AppDatabaseConstraints, DeletingAnItemRemovesItsLinksAndSealedValuesOnly)
{
    // The cascades remove A's 2 links and 2 blobs. B's 2 of each and both tags remain.
    write([](Connection& db) { db.execute("DELETE FROM items WHERE id = 'A'"); });
    EXPECT_EQ(count("SELECT COUNT(*) FROM item_tags WHERE item_id = 'A'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM secret_blobs WHERE item_id = 'A'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM item_tags"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM secret_blobs"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tags"), 2);
}

TEST_F(AppDatabaseConstraints, DeletingATagRemovesItsLinksOnly)
{
    write([](Connection& db) { db.execute("DELETE FROM tags WHERE id = 'T1'"); });
    EXPECT_EQ(count("SELECT COUNT(*) FROM item_tags"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM item_tags WHERE tag_id = 'T1'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM items"), 2);
}

TEST_F(AppDatabaseConstraints, SecondSealedValueInTheSameSlotIsRefused)
{
    try {
        // A already holds slot 1 of field key, so the unique (item_id, field, slot) index refuses
        // this row, and the count below stays 4.
        write([](Connection& db) {
            db.execute("INSERT INTO secret_blobs (id, item_id, field, slot, encapsulated_key, ciphertext, created_at) "
                       "VALUES ('dup', 'A', 'key', 1, x'01', x'02', '2024-03-01 00:00:00.000')");
        });
        FAIL() << "duplicate slot accepted";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.extendedCode(), SQLITE_CONSTRAINT_UNIQUE);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM secret_blobs"), 4);
}

TEST_F(AppDatabaseConstraints, LinkToAMissingItemIsRefused)
{
    try {
        // No item has id nope, so the item_id foreign key refuses the link.
        write([](Connection& db) { db.execute("INSERT INTO item_tags (item_id, tag_id) VALUES ('nope', 'T1')"); });
        FAIL() << "dangling link accepted";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.extendedCode(), SQLITE_CONSTRAINT_FOREIGNKEY);
    }
}

TEST_F(AppDatabaseConstraints, ItemWithoutMetadataGetsAnEmptyObject)
{
    // SetUp never sets metadata_json or favorite, so both items carry the column defaults '{}' and
    // 0.
    EXPECT_EQ(count("SELECT COUNT(*) FROM items WHERE metadata_json = '{}' AND favorite = 0"), 2);
}

TEST_F(AppDatabaseConstraints, TimestampsOneMillisecondApartCompareInOrderAsText)
{
    // earlier is the last millisecond of day 5, and later crosses midnight into the next day, so
    // text order must hold across a change of day.
    const Timestamp earlier = at(5, 23, 59) + seconds(59) + milliseconds(999);
    const Timestamp later = earlier + milliseconds(1);
    write([&](Connection& db) {
        db.execute("UPDATE items SET deleted_at = ? WHERE id = 'A'", earlier);
        db.execute("UPDATE items SET deleted_at = ? WHERE id = 'B'", later);
    });
    // The stored text always has three millisecond digits. This fixed width keeps string order
    // equal to time order.
    EXPECT_EQ(count("SELECT COUNT(*) FROM items WHERE deleted_at = '2024-03-05 23:59:59.999'"), 1);
    const std::string first = database.dbQueue()->read([](Connection& db) {
        Statement statement = db.prepare("SELECT id FROM items ORDER BY deleted_at LIMIT 1");
        statement.step();
        return statement.text(0);
    });
    EXPECT_EQ(first, "A");
    const std::int64_t onOrBefore = database.dbQueue()->read([&](Connection& db) {
        Statement statement = db.prepare("SELECT COUNT(*) FROM items WHERE deleted_at <= ?");
        // Binding a Timestamp produces the same text that was stored, so the <= string comparison
        // counts A only.
        statement.bind(earlier);
        statement.step();
        return statement.int64(0);
    });
    EXPECT_EQ(onOrBefore, 1);
}
