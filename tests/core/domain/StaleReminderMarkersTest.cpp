/*
 * Checks that purgeStaleReminderMarkers, called inside a caller's own write transaction, deletes
 * only settings keys of the form "notified.<id>.…" whose id matches no row in items. The fixture
 * inserts item rows through the database queue; the test seeds keys that must survive and keys
 * that must go, then reads each one back.
 */
#include "domain/StaleReminderMarkers.h"

#include "PolicyTestSupport.h"

#include <gtest/gtest.h>

using namespace quillvane;
using namespace quillvane::testing_support;

namespace {

class StaleReminderMarkers : public testing::Test, protected SettingsFixture
{
protected:
    void insertItem(const std::string& id)
    {
        database.dbQueue()->write([&](Connection& db) {
            db.execute("INSERT INTO items (id, kind, title, created_at, updated_at) "
                       "VALUES (?, 'apiKey', 'Token', '2024-01-01 00:00:00.000', '2024-01-01 00:00:00.000')",
                       id);
        });
    }
};

TEST_F(StaleReminderMarkers, RemovesOnlyMarkersOfMissingItems)
{
    insertItem("AB");
    insertItem("KEEP");
    // Kept: markers of existing items (whatever their numeric parts, even negative ones), keys
    // outside the "notified." prefix, and "notifiedX.", which shares the letters but lacks the
    // dot.
    const std::vector<std::string> kept{"notified.AB.1700000000.7", "notified.AB.1600000000.0",
                                        "notified.KEEP.-86400.14", "backup.keep", "notifiedX.GONE.1.0"};
    // "ABC" and "A" go although "AB" exists: the id between the dots must match a whole item id,
    // not a prefix of one.
    const std::vector<std::string> purged{"notified.GONE.1700000000.1", "notified.ABC.1.0", "notified.A.1.0"};
    for (const auto& key : kept)
        settings.set(key, "1");
    for (const auto& key : purged)
        settings.set(key, "1");

    // Inside a write transaction of the caller's, alongside its own work.
    database.dbQueue()->write([](Connection& db) {
        db.execute("DELETE FROM items WHERE id = 'NOTHING'");
        purgeStaleReminderMarkers(db);
    });

    for (const auto& key : kept)
        EXPECT_EQ(settings.get(key), "1") << key;
    for (const auto& key : purged)
        EXPECT_EQ(settings.get(key), std::nullopt) << key;
}

} // namespace
