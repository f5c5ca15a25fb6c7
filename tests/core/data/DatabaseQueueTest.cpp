/*
 * Tests DatabaseQueue's transaction rules and Statement's binding and column reading on in-memory
 * databases. The fixture creates table t in SetUp, and rows() counts it through a read, so each
 * test checks what a write left committed. The tests cover commit and rollback, refusal of reentry
 * and of writes inside a read, a transaction ended by SQLite, statement preparation, nesting and
 * concurrent writers. A parameterised suite checks the stored type and quoted form of each
 * bindable C++ type, and a last test checks the column readers.
 */
#include "DataTestSupport.h"

#include "data/DatabaseError.h"
#include "data/Observation.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <thread>

using namespace quillvane;
using namespace quillvane::testing_support;

namespace {

class DatabaseQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // v has no declared type, so a value keeps whatever storage class it was bound with.
        queue->write([](Connection& db) { db.execute("CREATE TABLE t (id INTEGER PRIMARY KEY, v)"); });
    }

    std::int64_t rows()
    {
        return queue->read([](Connection& db) {
            Statement count = db.prepare("SELECT COUNT(*) FROM t");
            count.step();
            return count.int64(0);
        });
    }

    std::shared_ptr<DatabaseQueue> queue = DatabaseQueue::open(":memory:");
};

} // namespace

TEST_F(DatabaseQueueTest, WriteCommitsAndReturnsTheFunctionsValue)
{
    const std::int64_t changed = queue->write([](Connection& db) {
        db.execute("INSERT INTO t (v) VALUES (?), (?)", 1, 2);
        // changes() counts rows touched by the last statement; here one INSERT adds 2.
        return db.changes();
    });
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(rows(), 2);
}

TEST_F(DatabaseQueueTest, ThrowingWriteRollsBackAndRethrows)
{
    // A type unrelated to DatabaseError shows that the queue rethrows any exception type
    // unchanged.
    struct Abort
    {
    };
    EXPECT_THROW(queue->write([](Connection& db) {
        db.execute("INSERT INTO t (v) VALUES (1)");
        throw Abort{};
    }),
        Abort);
    EXPECT_EQ(rows(), 0);
    queue->write([](Connection& db) { db.execute("INSERT INTO t (v) VALUES (1)"); }); // the queue still works
    EXPECT_EQ(rows(), 1);
}

TEST_F(DatabaseQueueTest, UseFromInsideItsOwnFunctionIsRefused)
{
    // Each entry calls back into the same queue from inside a read or write. observe starts an
    // Observation on that queue.
    const std::vector<std::pair<std::string, std::function<void(Connection&)>>> reentries{
        {"read", [&](Connection&) { queue->read([](Connection&) {}); }},
        {"write", [&](Connection&) { queue->write([](Connection&) {}); }},
        {"observe",
            [&](Connection&) {
                auto handle = Observation<int>([](Connection&) { return 0; })
                                  .start(
                                      queue, [](auto) {}, [](int) {});
            }},
    };
    for (const auto& [name, inner] : reentries) {
        // Every reentry must throw std::logic_error, whether the outer call is a read or a write.
        EXPECT_THROW(queue->read(inner), std::logic_error) << "inside read: " << name;
        EXPECT_THROW(queue->write(inner), std::logic_error) << "inside write: " << name;
    }
}

TEST_F(DatabaseQueueTest, ReadTransactionRefusesChanges)
{
    try {
        // SQLITE_READONLY shows the read's transaction refuses the change instead of accepting it
        // and rolling back.
        queue->read([](Connection& db) { db.execute("INSERT INTO t (v) VALUES (1)"); });
        FAIL() << "a read wrote";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.code(), SQLITE_READONLY);
    }
    // The first statement is harmless, so the DELETE after it must still be refused, and t stays
    // empty.
    EXPECT_THROW(queue->read([](Connection& db) { db.execute("SELECT 1; DELETE FROM t;"); }), DatabaseError);
    EXPECT_EQ(rows(), 0);
}

TEST_F(DatabaseQueueTest, FunctionsCannotEndTheQueuesTransaction)
{
    EXPECT_THROW(queue->write([](Connection& db) {
        db.execute("INSERT INTO t (v) VALUES (1)");
        // COMMIT would end the queue's own transaction. The throw and the zero rows below show the
        // insert was discarded as well.
        db.execute("COMMIT");
    }),
        DatabaseError);
    EXPECT_EQ(rows(), 0);
}

TEST_F(DatabaseQueueTest, TransactionRolledBackBySQLiteFailsTheWrite)
{
    queue->write([](Connection& db) { db.execute("INSERT INTO t (id, v) VALUES (1, 'kept')"); });
    // ON CONFLICT ROLLBACK ends the whole transaction; swallowing the error
    // must not make the caller believe the earlier insert was committed.
    try {
        queue->write([](Connection& db) {
            db.execute("INSERT INTO t (id, v) VALUES (2, 'lost')");
            try {
                db.execute("INSERT OR ROLLBACK INTO t (id, v) VALUES (1, 'clash')");
            } catch (const DatabaseError&) {
            }
        });
        FAIL() << "the write reported success";
    } catch (const DatabaseError& error) {
        // SQLITE_ABORT reports that SQLite had already rolled back. Only the row from the first
        // write remains.
        EXPECT_EQ(error.code(), SQLITE_ABORT);
    }
    EXPECT_EQ(rows(), 1);
}

TEST_F(DatabaseQueueTest, ConnectionIsUnusableOutsideItsFunction)
{
    Connection* escaped = nullptr;
    queue->read([&](Connection& db) { escaped = &db; });
    // After read returns, the captured connection throws logic_error for both execute and prepare.
    EXPECT_THROW(escaped->execute("DELETE FROM t"), std::logic_error);
    EXPECT_THROW((void)escaped->prepare("SELECT 1"), std::logic_error);
}

TEST_F(DatabaseQueueTest, PrepareWantsExactlyOneStatementAndTheRightArguments)
{
    queue->write([](Connection& db) {
        // Two statements in one prepare give SQLITE_MISUSE, while trailing whitespace or a comment
        // after a single statement is accepted.
        try {
            (void)db.prepare("SELECT 1; SELECT 2");
            ADD_FAILURE() << "two statements prepared as one";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.code(), SQLITE_MISUSE);
        }
        EXPECT_NO_THROW((void)db.prepare("SELECT 1;  \n"));
        EXPECT_NO_THROW((void)db.prepare("SELECT 2; -- why\n"));
        try {
            // One placeholder given two arguments fails with SQLITE_RANGE, SQLite's code for a bad
            // parameter index.
            db.execute("INSERT INTO t (v) VALUES (?)", 1, 2);
            ADD_FAILURE() << "extra argument accepted";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.code(), SQLITE_RANGE);
        }
    });
}

TEST_F(DatabaseQueueTest, SameStatementCanBeNestedInsideItself)
{
    queue->write([](Connection& db) { db.execute("INSERT INTO t (v) VALUES (1), (2), (3)"); });
    const std::int64_t pairs = queue->read([](Connection& db) {
        std::int64_t count = 0;
        // Each prepare must give an independent cursor even for identical SQL. Three outer rows
        // times three inner rows gives 9.
        Statement outer = db.prepare("SELECT v FROM t");
        while (outer.step()) {
            Statement inner = db.prepare("SELECT v FROM t");
            while (inner.step())
                ++count;
        }
        return count;
    });
    EXPECT_EQ(pairs, 9);
}

TEST_F(DatabaseQueueTest, WritesFromManyThreadsAreSerialised)
{
    // Each write reads v and stores v + 1. If two writes overlapped, both could read the same v
    // and one increment would be lost. Four threads times 50 writes must give 200.
    queue->write([](Connection& db) { db.execute("INSERT INTO t (id, v) VALUES (1, 0)"); });
    std::array<std::thread, 4> threads;
    for (auto& thread : threads)
        thread = std::thread([&] {
            for (int i = 0; i < 50; ++i)
                queue->write([](Connection& db) {
                    Statement read = db.prepare("SELECT v FROM t WHERE id = 1");
                    read.step();
                    const std::int64_t value = read.int64(0);
                    db.execute("UPDATE t SET v = ? WHERE id = 1", value + 1);
                });
        });
    for (auto& thread : threads)
        thread.join();
    const std::int64_t total = queue->read([](Connection& db) {
        Statement read = db.prepare("SELECT v FROM t WHERE id = 1");
        read.step();
        return read.int64(0);
    });
    EXPECT_EQ(total, 200);
}

namespace {

struct BindingCase
{
    std::string name;
    std::function<void(Statement&)> bind;
    std::string type;  // typeof() of the bound value
    std::string value; // quote() of it
};

// gtest calls this to print a case by its name instead of dumping its bytes.
void PrintTo(const BindingCase& c, std::ostream* os)
{
    *os << c.name;
}

class DatabaseQueueBinding : public ::testing::TestWithParam<BindingCase>
{
};

const std::vector<std::uint8_t> someBytes{0x00, 0xff, 0x10};

} // namespace

TEST_P(DatabaseQueueBinding, StoresTheDocumentedEncoding)
{
    auto queue = DatabaseQueue::open(":memory:");
    const auto [type, value] = queue->read([](Connection& db) {
        // ?1 appears twice, so the one bound value feeds both typeof and quote, showing how SQLite
        // stored it.
        Statement statement = db.prepare("SELECT typeof(?1), quote(?1)");
        GetParam().bind(statement);
        statement.step();
        return std::pair(statement.text(0), statement.text(1));
    });
    EXPECT_EQ(type, GetParam().type);
    EXPECT_EQ(value, GetParam().value);
}

// A null char pointer binds NULL, not empty text. A bool binds as integer 0 or 1, and a Timestamp
// as text with milliseconds. An empty byte vector stays a zero-length blob rather than NULL. The
// final lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Types, DatabaseQueueBinding,
    ::testing::Values(BindingCase{"string", [](Statement& s) { s.bind(std::string("it's")); }, "text", "'it''s'"},
        BindingCase{
            "stringView", [](Statement& s) { s.bind(std::string_view("abcdef").substr(1, 2)); }, "text", "'bc'"},
        BindingCase{"literal", [](Statement& s) { s.bind("x"); }, "text", "'x'"},
        BindingCase{"nullCharPointer", [](Statement& s) { s.bind(static_cast<const char*>(nullptr)); }, "null", "NULL"},
        BindingCase{"int", [](Statement& s) { s.bind(-7); }, "integer", "-7"},
        BindingCase{"int64", [](Statement& s) { s.bind(std::int64_t(1) << 40); }, "integer", "1099511627776"},
        BindingCase{"true", [](Statement& s) { s.bind(true); }, "integer", "1"},
        BindingCase{"false", [](Statement& s) { s.bind(false); }, "integer", "0"},
        BindingCase{"double", [](Statement& s) { s.bind(0.5); }, "real", "0.5"},
        BindingCase{"nullopt", [](Statement& s) { s.bind(std::nullopt); }, "null", "NULL"},
        BindingCase{"emptyOptional", [](Statement& s) { s.bind(std::optional<std::string>()); }, "null", "NULL"},
        BindingCase{"presentOptional", [](Statement& s) { s.bind(std::optional<int>(3)); }, "integer", "3"},
        BindingCase{"timestamp", [](Statement& s) { s.bind(at(5, 14, 7) + seconds(9) + milliseconds(250)); }, "text",
            "'2024-03-05 14:07:09.250'"},
        BindingCase{"optionalTimestamp", [](Statement& s) { s.bind(std::optional<Timestamp>(at(5, 0))); }, "text",
            "'2024-03-05 00:00:00.000'"},
        BindingCase{"bytes", [](Statement& s) { s.bind(someBytes); }, "blob", "X'00FF10'"},
        BindingCase{"noBytes", [](Statement& s) { s.bind(std::vector<std::uint8_t>()); }, "blob", "X''"}),
    [](const auto& info) { return info.param.name; });

TEST(DatabaseQueueColumns, ReadersDecodeOrFailClearly)
{
    auto queue = DatabaseQueue::open(":memory:");
    queue->read([](Connection& db) {
        // The columns are NULL, text that is no timestamp, a timestamp without seconds, a bare
        // date, an empty blob, and one aliased Named.
        Statement row = db.prepare("SELECT NULL, 'nonsense', '2024-03-05 14:07', '2024-03-05', x'', 'x' AS Named");
        ASSERT_TRUE(row.step());
        EXPECT_TRUE(row.isNull(0));
        EXPECT_EQ(row.optionalText(0), std::nullopt);
        EXPECT_EQ(row.optionalTimestamp(0), std::nullopt);
        // Reading NULL as text, integer or blob, or non-date text as a timestamp, must fail with
        // SQLITE_MISMATCH rather than return an empty or zero value.
        for (const auto& read : std::vector<std::function<void()>>{[&] { (void)row.text(0); },
                 [&] { (void)row.int64(0); }, [&] { (void)row.blob(0); }, [&] { (void)row.timestamp(1); }}) {
            try {
                read();
                ADD_FAILURE() << "no error";
            } catch (const DatabaseError& error) {
                EXPECT_EQ(error.code(), SQLITE_MISMATCH) << error.what();
            }
        }
        // The shorter forms decode with missing parts as zero: at(5, 14, 7) has zero seconds, and
        // at(5, 0) is midnight.
        EXPECT_EQ(row.timestamp(2), at(5, 14, 7));
        EXPECT_EQ(row.timestamp(3), at(5, 0));
        // An empty blob is not NULL, which matches the noBytes binding case.
        EXPECT_TRUE(row.blob(4).empty());
        EXPECT_FALSE(row.isNull(4));
        // The lookup ignores ASCII case, so named finds Named at index 5, while an unknown name
        // throws DatabaseError.
        EXPECT_EQ(row.columnIndex("named"), 5);
        EXPECT_THROW((void)row.columnIndex("absent"), DatabaseError);
    });
}
