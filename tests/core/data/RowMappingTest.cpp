/*
 * Tests how ItemRepository maps SecretItem and SecretBlob to rows and back. The tests check full
 * round trips, the text stored for metadata, timestamps and enumerations, and updates of missing
 * rows. They also write rows directly with SQL that the repository would not produce, and expect
 * both fetch paths to reject them with a DatabaseError that names the problem.
 */
#include "DataTestSupport.h"

#include "data/DatabaseError.h"
#include "data/ItemRepository.h"
#include "data/RecordNotFoundError.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace quillvane;
using namespace quillvane::testing_support;

namespace {

// Reads the first column of the first row as text through the read queue, so the tests can inspect
// the stored encoding directly.
std::string column(AppDatabase& database, const std::string& sql)
{
    return database.dbQueue()->read([&](Connection& db) {
        Statement statement = db.prepare(sql);
        statement.step();
        return statement.text(0);
    });
}

// Sets every optional field so the round trip covers each column. It includes a non-ASCII metadata
// value and a millisecond part in expiresAt.
SecretItem everyFieldSet()
{
    SecretItem item = makeItem("deploy key", SecretKind::sshKey);
    item.service = "github";
    item.environment = DeploymentEnvironment::staging;
    item.url = "git@github.com:org/repo.git";
    item.username = "deploy";
    item.metadata = {{"publicKey", "ssh-ed25519 AAAA"}, {"host", "khách.example"}};
    item.favorite = true;
    item.expiresAt = at(9, 1) + std::chrono::milliseconds(7);
    item.lastUsedAt = at(4);
    item.updatedAt = at(3);
    item.deletedAt = at(5);
    return item;
}

} // namespace

TEST(RowMapping, ItemRoundTripsWithTheDocumentedEncodings)
{
    AppDatabase database = AppDatabase::inMemory();
    database.dbQueue()->write([](Connection& db) { db.execute("INSERT INTO projects (id, name) VALUES ('P', 'x')"); });
    SecretItem item = everyFieldSet();
    item.projectId = "P";
    insertItem(database, item);

    EXPECT_EQ(ItemRepository(database.dbQueue()).fetch(item.id), item);
    // Metadata is stored as a JSON object with its keys in sorted order, and the non-ASCII text is
    // kept as raw UTF-8 instead of escapes.
    EXPECT_EQ(column(database, "SELECT metadata_json FROM items"),
        "{\"host\":\"khách.example\",\"publicKey\":\"ssh-ed25519 AAAA\"}");
    // Timestamps keep their milliseconds, favorite is stored as 1, and kind and environment are
    // stored by their names.
    EXPECT_EQ(column(database, "SELECT expires_at || '|' || favorite || '|' || kind || '|' || environment FROM items"),
        "2024-03-09 01:00:00.007|1|sshKey|staging");

    // Clearing the metadata must store "{}", and an unset environment must still round trip after
    // updateItem.
    item.metadata.clear();
    item.environment.reset();
    item.title = "renamed";
    database.dbQueue()->write([&](Connection& db) { updateItem(db, item); });
    EXPECT_EQ(column(database, "SELECT metadata_json FROM items"), "{}");
    EXPECT_EQ(ItemRepository(database.dbQueue()).fetch(item.id), item);
}

TEST(RowMapping, UpdatingAMissingRowFails)
{
    AppDatabase database = AppDatabase::inMemory();
    // updateItem on an id that has no row throws RecordNotFoundError, and write passes it on to
    // the caller.
    EXPECT_THROW(
        database.dbQueue()->write([](Connection& db) { updateItem(db, makeItem("ghost")); }), RecordNotFoundError);
}

TEST(RowMapping, SealedValueRoundTrips)
{
    AppDatabase database = AppDatabase::inMemory();
    const SecretItem item = insertItem(database, makeItem("card"));
    // One byte field holds a zero byte and the other is empty, which checks that the bytes are
    // stored in full and that empty values survive.
    const SecretBlob blob{newIdentifier(), item.id, "env.API_KEY", 3, {0x04, 0x00, 0xff}, {}, at(2)};
    database.dbQueue()->write([&](Connection& db) { insertBlob(db, blob); });
    EXPECT_EQ(ItemRepository(database.dbQueue()).blobs(item.id), std::vector<SecretBlob>{blob});
}

namespace {

// assignment is placed after "UPDATE items SET". mentions is a substring the error message must
// contain.
struct BadRow
{
    std::string name;
    std::string assignment; // SET clause that spoils the row
    std::string mentions;
};

void PrintTo(const BadRow& c, std::ostream* os)
{
    *os << c.name;
}

class RowMappingBadRow : public ::testing::TestWithParam<BadRow>
{
};

} // namespace

TEST_P(RowMappingBadRow, RaisesAClearError)
{
    AppDatabase database = AppDatabase::inMemory();
    const SecretItem item = insertItem(database, makeItem("card"));
    // This write bypasses the repository, so values that its encoders never produce end up on
    // disk.
    database.dbQueue()->write([&](Connection& db) { db.execute("UPDATE items SET " + GetParam().assignment); });
    // The fetch by id and the query fetch must both reject the row with SQLITE_MISMATCH. Returning
    // a value counts as a failure.
    for (const auto& fetch :
        std::vector<std::function<void()>>{[&] { (void)ItemRepository(database.dbQueue()).fetch(item.id); },
            [&] { (void)ItemRepository(database.dbQueue()).fetch(ItemQuery{}, at(5)); }}) {
        try {
            fetch();
            ADD_FAILURE() << "decoded a bad row";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.code(), SQLITE_MISMATCH);
            EXPECT_NE(std::string(error.what()).find(GetParam().mentions), std::string::npos) << error.what();
        }
    }
}

// metadataValueNotText shows that metadata values must be strings: the number 3 is rejected, and
// the error names its key.
INSTANTIATE_TEST_SUITE_P(Rows, RowMappingBadRow,
    ::testing::Values(BadRow{"unknownKind", "kind = 'wizard'", "unknown kind \"wizard\""},
        BadRow{"unknownEnvironment", "environment = 'qa'", "unknown environment \"qa\""},
        BadRow{"metadataNotJson", "metadata_json = '{nope'", "metadata_json"},
        BadRow{"metadataNotAnObject", "metadata_json = '[]'", "metadata_json"},
        BadRow{"metadataValueNotText", "metadata_json = '{\"codeCount\":3}'", "codeCount"},
        BadRow{"badTimestamp", "created_at = 'yesterday'", "created_at"}),
    [](const auto& info) { return info.param.name; });
