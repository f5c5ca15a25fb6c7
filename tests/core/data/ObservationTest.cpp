/*
 * Tests an Observation that runs a fetch on the database queue, hands each result to a scheduler,
 * and fetches again after committed writes to tables its latest fetch read. Each test seeds an
 * in-memory database and starts an observation whose deliveries go through a ManualScheduler.
 * Nothing reaches the callback until drain, so a test can write first and then check what was
 * queued and delivered. The handle that start returns controls the observation: cancelling it or
 * letting it go out of scope stops deliveries, even those already queued. A fetch that throws
 * sends the exception to the optional error callback, and no further values follow.
 */
#include "DataTestSupport.h"

#include "data/DatabaseError.h"
#include "data/Observation.h"

#include <gtest/gtest.h>

#include <optional>

using namespace quillvane;
using namespace quillvane::testing_support;

namespace {

// Steps the prepared statement once and reads column 0 as an integer, so it is only meant for
// single-row aggregates such as COUNT(*), which always yield one row.
std::int64_t countOf(Connection& db, const std::string& sql)
{
    Statement statement = db.prepare(sql);
    statement.step();
    return statement.int64(0);
}

// A database with one project, two items in it, two tags on the first item,
// two sealed values of the first item and one setting.
AppDatabase seededDatabase()
{
    // The seed gives counts of 2 in items, tags, item_tags, secret_blobs and settings, and the
    // expected values in the cases below are derived from these counts.
    AppDatabase database = AppDatabase::inMemory();
    database.dbQueue()->write([](Connection& db) {
        db.execute("INSERT INTO projects (id, name) VALUES ('P', 'Payments')");
        db.execute("INSERT INTO tags (id, name) VALUES ('T1', 'backend'), ('T2', 'ops')");
        // Each item uses its id as its title and belongs to project P, so deleting P leaves 2
        // items with a NULL project_id.
        for (const char* id : {"A", "B"})
            db.execute("INSERT INTO items (id, kind, title, project_id, created_at, updated_at) "
                       "VALUES (?, 'apiKey', ?, 'P', '2024-03-01', '2024-03-01')",
                id, id);
        db.execute("INSERT INTO item_tags (item_id, tag_id) VALUES ('A', 'T1'), ('A', 'T2')");
        // Both sealed values belong to item A, so deleting A removes both and a count of
        // secret_blobs drops from 2 to 0.
        db.execute("INSERT INTO secret_blobs (id, item_id, field, slot, encapsulated_key, ciphertext, created_at) "
                   "VALUES ('S0', 'A', 'key', 0, x'01', x'02', '2024-03-01'), "
                   "('S1', 'A', 'key', 1, x'01', x'02', '2024-03-01')");
        db.execute("INSERT INTO settings (key, value) VALUES ('a', '1'), ('b', '2')");
    });
    return database;
}

// One write scenario: the COUNT query the observation watches, the write to commit, and whether a
// second delivery must follow. newValue is only checked when notifies is true.
struct ChangeCase
{
    std::string name;
    std::string observed; // a COUNT(*) query
    std::string change;   // the committed write
    bool notifies;
    std::int64_t newValue; // the value delivered when it notifies
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ObservationChange : public ::testing::TestWithParam<ChangeCase>
{
};

} // namespace

// The first drain delivers the initial fetch, and the assertion requires exactly one value before
// the write. The second drain then shows whether the committed write queued a refetch.
TEST_P(ObservationChange, RefetchesExactlyWhenAReadTableChanged)
{
    const ChangeCase& c = GetParam();
    AppDatabase database = seededDatabase();
    ManualScheduler main;
    std::vector<std::int64_t> delivered;
    auto handle = Observation<std::int64_t>([&](Connection& db) {
        return countOf(db, c.observed);
    }).start(database.dbQueue(), main.scheduler(), [&](std::int64_t v) { delivered.push_back(v); });
    main.drain();
    ASSERT_EQ(delivered.size(), 1u);

    database.dbQueue()->write([&](Connection& db) { db.execute(c.change); });
    main.drain();
    if (c.notifies) {
        ASSERT_EQ(delivered.size(), 2u);
        EXPECT_EQ(delivered.back(), c.newValue);
    } else {
        EXPECT_EQ(delivered.size(), 1u);
    }
}

// Test names come from ChangeCase::name, so each name must be unique and a valid identifier. The
// cascade cases watch a child table while writing only its parent, so cascaded changes must count
// as changes to the child. In otherTableIsIgnored the fetch never reads settings.
// countOfAnEmptySelectionStillWatches matches no rows at first, yet it still depends on tags, so
// an insert moves its count from 0 to 1.
INSTANTIATE_TEST_SUITE_P(Writes, ObservationChange,
    ::testing::Values(ChangeCase{"insert", "SELECT COUNT(*) FROM items",
                          "INSERT INTO items (id, kind, title, created_at, updated_at) "
                          "VALUES ('C', 'login', 'C', '2024-03-01', '2024-03-01')",
                          true, 3},
        ChangeCase{"update", "SELECT COUNT(*) FROM items WHERE favorite = 1",
            "UPDATE items SET favorite = 1 WHERE id = 'B'", true, 1},
        ChangeCase{"deleteWithWhere", "SELECT COUNT(*) FROM settings", "DELETE FROM settings WHERE key = 'a'", true, 1},
        // SQLite empties the table without visiting rows: no update hook.
        ChangeCase{"truncatingDelete", "SELECT COUNT(*) FROM settings", "DELETE FROM settings", true, 0},
        ChangeCase{"upsert", "SELECT COUNT(*) FROM settings",
            "INSERT INTO settings (key, value) VALUES ('c', '3') "
            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
            true, 3},
        ChangeCase{
            "itemDeleteCascadesToLinks", "SELECT COUNT(*) FROM item_tags", "DELETE FROM items WHERE id = 'A'", true, 0},
        ChangeCase{"itemDeleteCascadesToSealedValues", "SELECT COUNT(*) FROM secret_blobs",
            "DELETE FROM items WHERE id = 'A'", true, 0},
        ChangeCase{"truncatingItemDeleteCascades", "SELECT COUNT(*) FROM secret_blobs", "DELETE FROM items", true, 0},
        ChangeCase{"projectDeleteSetsItemsNull", "SELECT COUNT(*) FROM items WHERE project_id IS NULL",
            "DELETE FROM projects WHERE id = 'P'", true, 2},
        ChangeCase{
            "tagDeleteCascadesToLinks", "SELECT COUNT(*) FROM item_tags", "DELETE FROM tags WHERE id = 'T1'", true, 1},
        ChangeCase{"otherTableIsIgnored", "SELECT COUNT(*) FROM items", "UPDATE settings SET value = 'x'", false, 0},
        ChangeCase{"countOfAnEmptySelectionStillWatches", "SELECT COUNT(*) FROM tags WHERE name = 'new'",
            "INSERT INTO tags (id, name) VALUES ('T3', 'new')", true, 1}),
    [](const auto& info) { return info.param.name; });

// start does not call the callback synchronously. It queues exactly one job, and the value of 2
// appears only after draining.
TEST(Observation, FirstValueGoesThroughTheScheduler)
{
    AppDatabase database = seededDatabase();
    ManualScheduler main;
    std::optional<std::int64_t> value;
    auto handle = Observation<std::int64_t>([](Connection& db) {
        return countOf(db, "SELECT COUNT(*) FROM items");
    }).start(database.dbQueue(), main.scheduler(), [&](std::int64_t v) { value = v; });
    EXPECT_FALSE(value);
    EXPECT_EQ(main.pending(), 1u);
    main.drain();
    EXPECT_EQ(value, 2);
}

TEST(Observation, RolledBackWriteDoesNotNotify)
{
    AppDatabase database = seededDatabase();
    ManualScheduler main;
    int deliveries = 0;
    auto handle = Observation<std::int64_t>([](Connection& db) {
        return countOf(db, "SELECT COUNT(*) FROM items");
    }).start(database.dbQueue(), main.scheduler(), [&](std::int64_t) { ++deliveries; });
    main.drain();
    // The writer throws after deleting, so the transaction rolls back and write passes the
    // exception on. No refetch may be queued for it.
    EXPECT_THROW(database.dbQueue()->write([](Connection& db) {
        db.execute("DELETE FROM items");
        throw std::runtime_error("changed my mind");
    }),
        std::runtime_error);
    EXPECT_EQ(main.pending(), 0u);
    // Nor does a later write to another table inherit the rolled-back one.
    database.dbQueue()->write([](Connection& db) { db.execute("DELETE FROM settings"); });
    EXPECT_EQ(main.pending(), 0u);
    EXPECT_EQ(deliveries, 1);
}

// The write queues one delivery, and the handle is destroyed before that job runs. Draining then
// runs the job without calling the callback, and a later write queues nothing at all.
TEST(Observation, CancellingStopsDeliveriesAlreadyScheduled)
{
    AppDatabase database = seededDatabase();
    ManualScheduler main;
    int deliveries = 0;
    {
        auto handle = Observation<std::int64_t>([](Connection& db) {
            return countOf(db, "SELECT COUNT(*) FROM items");
        }).start(database.dbQueue(), main.scheduler(), [&](std::int64_t) { ++deliveries; });
        main.drain();
        database.dbQueue()->write([](Connection& db) { db.execute("UPDATE items SET title = 'x'"); });
        EXPECT_EQ(main.pending(), 1u);
    } // handle gone
    main.drain();
    EXPECT_EQ(deliveries, 1);
    database.dbQueue()->write([](Connection& db) { db.execute("UPDATE items SET title = 'y'"); });
    EXPECT_EQ(main.pending(), 0u);
}

TEST(Observation, CancellingFromInsideADeliveryIsSafe)
{
    AppDatabase database = seededDatabase();
    ManualScheduler main;
    int deliveries = 0;
    // The handle is declared first so the callback can capture it by reference and cancel it
    // during the first delivery. The write after that must produce no second value.
    ObservationHandle handle;
    handle = Observation<std::int64_t>([](Connection& db) {
        return countOf(db, "SELECT COUNT(*) FROM items");
    }).start(database.dbQueue(), main.scheduler(), [&](std::int64_t) {
        ++deliveries;
        handle.cancel();
    });
    main.drain();
    database.dbQueue()->write([](Connection& db) { db.execute("UPDATE items SET title = 'x'"); });
    main.drain();
    EXPECT_EQ(deliveries, 1);
    EXPECT_FALSE(handle.isActive());
}

// Three jobs are pending when draining starts: the initial value 2, then 1, then 0. Running the
// newest job first delivers 0, and each older job is then dropped instead of delivering a stale
// count.
TEST(Observation, OutOfOrderJobsNeverDeliverAnOlderValue)
{
    AppDatabase database = seededDatabase();
    ManualScheduler main;
    std::vector<std::int64_t> delivered;
    auto handle = Observation<std::int64_t>([](Connection& db) {
        return countOf(db, "SELECT COUNT(*) FROM settings");
    }).start(database.dbQueue(), main.scheduler(), [&](std::int64_t v) { delivered.push_back(v); });
    database.dbQueue()->write([](Connection& db) { db.execute("DELETE FROM settings WHERE key = 'a'"); });
    database.dbQueue()->write([](Connection& db) { db.execute("DELETE FROM settings WHERE key = 'b'"); });
    main.drainNewestFirst();
    EXPECT_EQ(delivered, std::vector<std::int64_t>{0});
}

TEST(Observation, DeliveryRunsAfterTheQueueIsReleased)
{
    // A scheduler that runs jobs at once, on the writing thread: the
    // delivery may use the queue because the write has fully finished.
    AppDatabase database = seededDatabase();
    auto queue = database.dbQueue();
    std::vector<std::int64_t> settingsSeen;
    // The inline scheduler delivers at once: first on start, when settings still has 2 rows, and
    // then after the write commits. By then both statements in that single transaction are
    // visible, so the callback reads 0 from the queue.
    auto handle = Observation<std::int64_t>([](Connection& db) { return countOf(db, "SELECT COUNT(*) FROM items"); })
                      .start(
                          queue, [](std::function<void()> job) { job(); },
                          [&](std::int64_t) {
                              settingsSeen.push_back(queue->read(
                                  [](Connection& db) { return countOf(db, "SELECT COUNT(*) FROM settings"); }));
                          });
    queue->write([](Connection& db) {
        db.execute("DELETE FROM items WHERE id = 'B'");
        db.execute("DELETE FROM settings");
    });
    EXPECT_EQ(settingsSeen, (std::vector<std::int64_t>{2, 0}));
}

// The first fetch finds no withTags setting, returns -1 and reads only settings, so deleting T2
// queues nothing. Inserting the setting makes the next fetch read tags (1 left), and deleting all
// tags then delivers 0.
TEST(Observation, FollowsTheTablesOfItsLatestFetch)
{
    AppDatabase database = seededDatabase();
    ManualScheduler main;
    std::vector<std::int64_t> delivered;
    // Reads tags only while a setting asks for it.
    auto handle = Observation<std::int64_t>([](Connection& db) {
        if (countOf(db, "SELECT COUNT(*) FROM settings WHERE key = 'withTags'") == 0)
            return std::int64_t(-1);
        return countOf(db, "SELECT COUNT(*) FROM tags");
    }).start(database.dbQueue(), main.scheduler(), [&](std::int64_t v) { delivered.push_back(v); });
    database.dbQueue()->write([](Connection& db) { db.execute("DELETE FROM tags WHERE id = 'T2'"); });
    database.dbQueue()->write(
        [](Connection& db) { db.execute("INSERT INTO settings (key, value) VALUES ('withTags', '1')"); });
    database.dbQueue()->write([](Connection& db) { db.execute("DELETE FROM tags"); });
    main.drain();
    EXPECT_EQ(delivered, (std::vector<std::int64_t>{-1, 1, 0}));
}

TEST(Observation, FailedFetchReportsTheErrorAndEnds)
{
    AppDatabase database = seededDatabase();
    ManualScheduler main;
    int values = 0;
    std::vector<std::string> errors;
    auto handle = Observation<std::string>([](Connection& db) {
        // The error callback handles only DatabaseError, so reading a NULL text value must raise
        // that type.
        Statement statement = db.prepare("SELECT MAX(value) FROM settings");
        statement.step();
        return statement.text(0); // NULL once the table is empty
    })
                      .start(
                          database.dbQueue(), main.scheduler(), [&](const std::string&) { ++values; },
                          [&](std::exception_ptr error) {
                              try {
                                  std::rethrow_exception(error);
                              } catch (const DatabaseError& e) {
                                  errors.push_back(e.what());
                              }
                          });
    // Emptying settings makes the refetch fail, which ends the observation, so the later insert
    // queues nothing. Draining delivers the initial value and one error.
    database.dbQueue()->write([](Connection& db) { db.execute("DELETE FROM settings"); });
    database.dbQueue()->write(
        [](Connection& db) { db.execute("INSERT INTO settings (key, value) VALUES ('c', '3')"); });
    main.drain();
    EXPECT_EQ(values, 1);
    EXPECT_EQ(errors.size(), 1u);
}
