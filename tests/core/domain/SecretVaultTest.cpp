/*
 * Tests SecretVault over the in-memory database and counting sealer supplied by VaultFixture, with
 * the fixture clock giving every stamp. Each case acts through the vault, then reads rows back
 * through ItemRepository, SettingsRepository or raw counts. Values are checked by opening the
 * stored blobs directly, so the history in each slot can be seen. Failure cases take a dumpTables
 * snapshot before and compare it afterwards, to show that a failed operation writes nothing. The
 * sealer's counters and fail switches show when the vault asks for sealing, opening or
 * authentication.
 */
#include "domain/SecretVault.h"

#include "VaultTestSupport.h"
#include "data/RecordNotFoundError.h"
#include "models/VaultError.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace quillvane;
using namespace quillvane::testing_support;

namespace {

class SecretVaultTest : public testing::Test, protected VaultFixture
{
protected:
    // Returns the item as built, so later tests can use its id and its original stamps.
    SecretItem createItem(const std::string& title, const std::map<std::string, std::string>& values = {},
                          const std::vector<std::string>& tags = {})
    {
        SecretItem item = makeItem(title);
        vault.create(item, tags, secrets(values));
        return item;
    }

    // Dereferences the optional, so it may only be called for an item known to exist.
    SecretItem fetch(const std::string& id) { return *ItemRepository(database.dbQueue()).fetch(id); }
    std::vector<SecretBlob> blobs(const std::string& id) { return ItemRepository(database.dbQueue()).blobs(id); }

    // Slot -> plaintext of one field, read straight from the rows.
    std::map<std::int64_t, std::string> slots(const std::string& itemId, const std::string& field)
    {
        // Opens blobs with openBlob instead of reveal, so that reading history in a test never
        // goes through the reveal path that stamps lastUsedAt.
        std::map<std::int64_t, std::string> values;
        for (const SecretBlob& blob : blobs(itemId))
            if (blob.field == field)
                values[blob.slot] = vault.openBlob(blob).string();
        return values;
    }
};

TEST_F(SecretVaultTest, CreateStoresTheItemAsGivenWithTagsAndSealedValues)
{
    SecretItem item = makeItem("GitHub token");
    item.service = "GitHub";
    item.lastUsedAt = at(3);
    // Tags " deploy " and "CI" come back as "deploy" and one "ci", so tag names are trimmed and a
    // name that differs only in case is dropped.
    vault.create(item, {"ci", " deploy ", "CI"}, secrets({{"key", "ghp_abc"}, {"notes", "line 1\nline 2"}}));

    EXPECT_EQ(fetch(item.id), item); // the vault stamps nothing
    std::vector<std::string> tagNames;
    for (const Tag& tag : ItemRepository(database.dbQueue()).tags(item.id))
        tagNames.push_back(tag.name);
    EXPECT_EQ(tagNames, (std::vector<std::string>{"ci", "deploy"}));

    const auto rows = blobs(item.id);
    ASSERT_EQ(rows.size(), 2u);
    for (const SecretBlob& blob : rows) {
        EXPECT_EQ(blob.slot, 0);
        EXPECT_EQ(blob.createdAt, clock.now());
        EXPECT_EQ(blob.id.size(), 36u);
        // Each ciphertext is its plaintext length plus 16: 7 for "ghp_abc" and 13 for the two-line
        // note. A stored plaintext would fail this.
        EXPECT_EQ(blob.ciphertext.size(), (blob.field == "key" ? 7u : 13u) + 16u); // sealed, not plain
    }
    EXPECT_EQ(revealText(vault, item.id, "key", 0), "ghp_abc");
    EXPECT_EQ(revealText(vault, item.id, "notes", 0), "line 1\nline 2");
}

TEST_F(SecretVaultTest, CreateWithoutSecretsStoresItemAndTagsOnlyAndNeverSeals)
{
    const SecretItem item = createItem("Empty", {}, {"misc"});
    EXPECT_EQ(sealer->seals, 0);
    EXPECT_TRUE(blobs(item.id).empty());
    EXPECT_EQ(ItemRepository(database.dbQueue()).tags(item.id).size(), 1u);
}

TEST_F(SecretVaultTest, FailedSealingWritesNothing)
{
    const auto before = dumpTables(database);
    sealer->resetCounts();
    // With seals counted from the reset, the second of three values fails to seal. The unchanged
    // dump then shows that the item, the new tag and the already sealed first value were all left
    // out.
    sealer->failSealAt = 2;
    const SecretItem item = makeItem("Half sealed");
    EXPECT_THROW(vault.create(item, {"new-tag"}, secrets({{"a", "1"}, {"b", "2"}, {"c", "3"}})),
                 std::runtime_error);
    EXPECT_EQ(dumpTables(database), before);
}

TEST_F(SecretVaultTest, SevenRotationsKeepTheNewestValueAndFiveBeforeIt)
{
    const SecretItem item = createItem("Rotating", {{"key", "v0"}, {"notes", "untouched"}});
    for (int n = 1; n <= 7; ++n) {
        // The clock moves before each rotation so that rotated rows get distinct timestamps.
        clock.advance(seconds(1));
        vault.rotate(item.id, "key", SecretBytes::fromText("v" + std::to_string(n)));
        const auto values = slots(item.id, "key");
        EXPECT_EQ(values.at(0), "v" + std::to_string(n));
        EXPECT_EQ(values.at(1), "v" + std::to_string(n - 1)) << "slot 1 holds the value current before";
    }
    // After seven rotations v0 and v1 have dropped out; the field keeps the current value in slot
    // 0 and five older ones.
    const std::map<std::int64_t, std::string> expected{{0, "v7"}, {1, "v6"}, {2, "v5"},
                                                       {3, "v4"}, {4, "v3"}, {5, "v2"}};
    EXPECT_EQ(slots(item.id, "key"), expected);
    EXPECT_EQ(slots(item.id, "notes"), (std::map<std::int64_t, std::string>{{0, "untouched"}}));
    EXPECT_EQ(revealText(vault, item.id, "key", 5), "v2");
    EXPECT_EQ(fetch(item.id).updatedAt, clock.now());
}

TEST_F(SecretVaultTest, RotationShiftsHistoryWhateverOrderTheRowsWereStoredIn)
{
    // A restored backup writes slots in ascending order, so SQLite visits
    // slot 0 first; a one-step "slot + 1" would collide with slot 1.
    const SecretItem item = createItem("Restored");
    // Rows are written straight into the table, bypassing rotate, so every slot from 0 to
    // historyLimit is full, in ascending order.
    database.dbQueue()->write([&](Connection& db) {
        for (std::int64_t slot = 0; slot <= SecretBlob::historyLimit; ++slot) {
            const std::string value = "s" + std::to_string(slot);
            insertBlob(db, vault.sealBlob(item.id, "key", slot, SecretBytes::fromText(value).view(), at(2)));
        }
    });
    vault.rotate(item.id, "key", SecretBytes::fromText("new"));
    // The rotation drops the oldest value and moves every other one up by one slot, so s4 ends in
    // the last kept slot.
    const std::map<std::int64_t, std::string> expected{{0, "new"}, {1, "s0"}, {2, "s1"},
                                                       {3, "s2"},  {4, "s3"}, {5, "s4"}};
    EXPECT_EQ(slots(item.id, "key"), expected);
}

TEST_F(SecretVaultTest, RotatingAFieldWithoutValueStoresSlotZero)
{
    const SecretItem item = createItem("No value yet");
    vault.rotate(item.id, "key", SecretBytes::fromText("first"));
    EXPECT_EQ(slots(item.id, "key"), (std::map<std::int64_t, std::string>{{0, "first"}}));
}

TEST_F(SecretVaultTest, SetSecretReplacesSlotZeroAndKeepsHistory)
{
    const SecretItem item = createItem("With history", {{"key", "a"}});
    vault.rotate(item.id, "key", SecretBytes::fromText("b"));
    vault.rotate(item.id, "key", SecretBytes::fromText("c"));
    // Records each history row's id so that it can be checked afterwards that setSecret did not
    // rewrite those rows.
    std::map<std::int64_t, std::string> historyIds;
    for (const SecretBlob& blob : blobs(item.id))
        if (blob.slot > 0)
            historyIds[blob.slot] = blob.id;

    clock.advance(minutes(5));
    vault.setSecret(item.id, "key", SecretBytes::fromText("replaced"));

    // setSecret overwrites only slot 0; unlike rotate it adds no history entry, so "c" is gone and
    // "b" and "a" stay in slots 1 and 2.
    EXPECT_EQ(slots(item.id, "key"), (std::map<std::int64_t, std::string>{{0, "replaced"}, {1, "b"}, {2, "a"}}));
    for (const SecretBlob& blob : blobs(item.id)) {
        if (blob.slot > 0) {
            EXPECT_EQ(blob.id, historyIds.at(blob.slot)) << "history rows are left as they are";
        }
    }
    EXPECT_EQ(fetch(item.id).updatedAt, clock.now());
}

TEST_F(SecretVaultTest, RevealOfTheCurrentValueStampsLastUseOnly)
{
    const SecretItem item = createItem("Used", {{"key", "a"}});
    vault.rotate(item.id, "key", SecretBytes::fromText("b"));
    vault.rotate(item.id, "key", SecretBytes::fromText("c"));
    const SecretItem before = fetch(item.id);

    clock.advance(hours(1));
    // Slot 2 holds the value from two rotations back.
    EXPECT_EQ(revealText(vault, item.id, "key", 2), "a");
    EXPECT_EQ(fetch(item.id), before) << "an older value does not count as use";

    clock.advance(hours(1));
    EXPECT_EQ(revealText(vault, item.id, "key", 0), "c");
    SecretItem expected = before;
    expected.lastUsedAt = clock.now();
    EXPECT_EQ(fetch(item.id), expected) << "updated_at never changes on reveal";
}

TEST_F(SecretVaultTest, RevealOfAMissingSlotFailsWithoutAskingForAuthentication)
{
    const SecretItem item = createItem("Short history", {{"key", "a"}});
    sealer->resetCounts();
    try {
        // Slot 3 was never filled, since the field has only slot 0.
        vault.reveal(item.id, "key", 3);
        FAIL() << "reveal of a missing slot succeeded";
    } catch (const VaultError& error) {
        EXPECT_EQ(error.code(), VaultError::Code::secretNotFound);
        EXPECT_EQ(error.itemId(), item.id);
        EXPECT_EQ(error.field(), "key");
        EXPECT_EQ(error.slot(), 3);
    }
    // Zero opens and zero session starts show that the slot is looked up before the sealer is
    // asked to authenticate or decrypt.
    EXPECT_EQ(sealer->opens, 0);
    EXPECT_EQ(sealer->begins, 0);
    EXPECT_FALSE(fetch(item.id).lastUsedAt);
}

TEST_F(SecretVaultTest, FailedOpeningLeavesLastUseAlone)
{
    const SecretItem item = createItem("Refused", {{"key", "a"}});
    sealer->resetCounts();
    // The first open after the reset fails, which shows that lastUsedAt is written only after a
    // successful open.
    sealer->failOpenAt = 1;
    EXPECT_THROW(vault.reveal(item.id, "key", 0), std::runtime_error);
    EXPECT_FALSE(fetch(item.id).lastUsedAt);
}

TEST_F(SecretVaultTest, SealedValuesOpenOnlyUnderTheirOwnBlobId)
{
    const SecretItem item = createItem("Bound", {{"key", "a"}, {"notes", "b"}});
    auto rows = blobs(item.id);
    // Swapping the two row ids shows that the blob id takes part in sealing, so a value moved
    // under another row's id fails to open.
    std::swap(rows[0].id, rows[1].id);
    EXPECT_ANY_THROW(vault.openBlob(rows[0]));
}

struct MissingItemCase
{
    const char* name;
    std::function<void(SecretVault&, const std::string&)> operation;
};

class SecretVaultMissingItem : public SecretVaultTest, public testing::WithParamInterface<MissingItemCase>
{
};

TEST_P(SecretVaultMissingItem, FailsWithItemNotFoundAndChangesNothing)
{
    // The bystander gives the snapshot content, so an operation that changed an unrelated row
    // would show up as a difference.
    createItem("Bystander", {{"key", "a"}});
    const auto before = dumpTables(database);
    const std::string missing = newIdentifier();
    try {
        GetParam().operation(vault, missing);
        FAIL() << "no error";
    } catch (const VaultError& error) {
        EXPECT_EQ(error.code(), VaultError::Code::itemNotFound);
        EXPECT_EQ(error.itemId(), missing);
    }
    EXPECT_EQ(dumpTables(database), before);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, SecretVaultMissingItem,
    testing::Values(
        MissingItemCase{"setSecret",
                        [](SecretVault& v, const std::string& id) { v.setSecret(id, "key", SecretBytes::fromText("x")); }},
        MissingItemCase{"rotate",
                        [](SecretVault& v, const std::string& id) { v.rotate(id, "key", SecretBytes::fromText("x")); }},
        MissingItemCase{"setExpiry", [](SecretVault& v, const std::string& id) { v.setExpiry(id, at(20)); }},
        MissingItemCase{"moveToTrash", [](SecretVault& v, const std::string& id) { v.moveToTrash(id); }},
        MissingItemCase{"restore", [](SecretVault& v, const std::string& id) { v.restore(id); }},
        MissingItemCase{"purge", [](SecretVault& v, const std::string& id) { v.purge(id); }}),
    [](const testing::TestParamInfo<MissingItemCase>& info) { return std::string(info.param.name); });

TEST_F(SecretVaultTest, DeleteSecretRemovesTheFieldWithItsHistory)
{
    const SecretItem item = createItem("Two fields", {{"key", "a"}, {"notes", "n"}});
    vault.rotate(item.id, "key", SecretBytes::fromText("b"));
    clock.advance(minutes(1));
    vault.deleteSecret(item.id, "key");

    EXPECT_TRUE(slots(item.id, "key").empty());
    EXPECT_EQ(slots(item.id, "notes").size(), 1u);
    EXPECT_EQ(fetch(item.id).updatedAt, clock.now());
    // Unlike the six operations in the missing-item table, deleting a field of an unknown item
    // passes without error.
    EXPECT_NO_THROW(vault.deleteSecret(newIdentifier(), "key")) << "an unknown item is no error";
}

TEST_F(SecretVaultTest, ExpiryIsSetAndClearedWithUpdatedAt)
{
    const SecretItem item = createItem("Expiring");
    clock.advance(minutes(1));
    vault.setExpiry(item.id, at(31, 0, 0, 0, 5));
    EXPECT_EQ(fetch(item.id).expiresAt, at(31, 0, 0, 0, 5));
    EXPECT_EQ(fetch(item.id).updatedAt, clock.now());
    // Passing nullopt clears the expiry rather than leaving it unchanged.
    vault.setExpiry(item.id, std::nullopt);
    EXPECT_FALSE(fetch(item.id).expiresAt);
}

TEST_F(SecretVaultTest, TrashAndRestoreLeaveUpdatedAtAlone)
{
    const SecretItem item = createItem("Trashed");
    clock.advance(hours(2));
    vault.moveToTrash(item.id);
    EXPECT_EQ(fetch(item.id).deletedAt, clock.now());
    clock.advance(hours(1));
    vault.moveToTrash(item.id);
    EXPECT_EQ(fetch(item.id).deletedAt, clock.now()) << "trashing again restamps";
    vault.restore(item.id);
    EXPECT_FALSE(fetch(item.id).deletedAt);
    // Neither trashing nor restoring touches updatedAt, which keeps the value stamped when the
    // item was created.
    EXPECT_EQ(fetch(item.id).updatedAt, item.updatedAt);
}

TEST_F(SecretVaultTest, UpdateMetadataStampsUpdatedAtAndRelinksTags)
{
    SecretItem item = createItem("Before", {}, {"old"});
    item.title = "After";
    item.favorite = true;
    clock.advance(minutes(3));
    // The tag list replaces the old one: "old" is unlinked and "new" is the only tag left.
    vault.updateMetadata(item, {"new"});

    SecretItem expected = item;
    expected.updatedAt = clock.now();
    EXPECT_EQ(fetch(item.id), expected);
    const auto tags = ItemRepository(database.dbQueue()).tags(item.id);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].name, "new");
}

TEST_F(SecretVaultTest, UpdateMetadataOfAVanishedRowFailsAndCreatesNoTags)
{
    const SecretItem item = createItem("Vanishing");
    // The row is removed behind the vault's back, so the in-memory item is stale when
    // updateMetadata runs.
    database.dbQueue()->write([&](Connection& db) { db.execute("DELETE FROM items WHERE id = ?", item.id); });
    const auto before = dumpTables(database);
    EXPECT_THROW(vault.updateMetadata(item, {"brand-new-tag"}), RecordNotFoundError);
    EXPECT_EQ(dumpTables(database), before);
    // Besides the unchanged dump, no tags row exists at all, so "brand-new-tag" was not created
    // before the failure was seen.
    EXPECT_EQ(countRows(database, "SELECT COUNT(*) FROM tags"), 0);
}

class SecretVaultPurge : public SecretVaultTest
{
protected:
    SettingsRepository settings{database.dbQueue()};

    // Each item gets the shared tag, a "key" value equal to its title, and a setting whose key
    // starts with "notified." followed by the item id. Purge tests look for that setting
    // afterwards.
    SecretItem trashedAt(const std::string& title, std::optional<Timestamp> deletedAt)
    {
        SecretItem item = makeItem(title);
        item.deletedAt = deletedAt;
        vault.create(item, {"shared"}, secrets({{"key", title}}));
        settings.set("notified." + item.id + ".1700000000.7", "1");
        return item;
    }
};

TEST_F(SecretVaultPurge, PurgeTrashDeletesItemsTrashedAtLeastThirtyDaysAgo)
{
    const Timestamp now = at(31, 18, 0, 0, 0);
    // days(n) is exactly n × 24 hours before now, so the boundary case falls exactly 30 days back.
    const auto days = [&](int count) { return now - hours(24 * count); };
    const SecretItem old = trashedAt("31 days", days(31));
    const SecretItem boundary = trashedAt("exactly 30 days", days(30));
    const SecretItem justInside = trashedAt("30 days less 1 ms", days(30) + milliseconds(1));
    const SecretItem recent = trashedAt("29 days", days(29));
    const SecretItem live = trashedAt("not trashed", std::nullopt);
    settings.set("backup.lastAt", "1700000000");

    // The cutoff includes its end: exactly 30 days is purged, while 1 ms later is kept. Only "31
    // days" and "exactly 30 days" go, giving 2.
    EXPECT_EQ(vault.purgeTrash(30, now), 2) << "item rows only, not their cascaded values and links";

    ItemRepository items(database.dbQueue());
    for (const SecretItem* gone : {&old, &boundary}) {
        EXPECT_FALSE(items.fetch(gone->id)) << gone->title;
        // Settings keyed with a purged item's id go with it.
        EXPECT_FALSE(settings.get("notified." + gone->id + ".1700000000.7")) << gone->title;
    }
    for (const SecretItem* kept : {&justInside, &recent, &live}) {
        EXPECT_TRUE(items.fetch(kept->id)) << kept->title;
        EXPECT_TRUE(settings.get("notified." + kept->id + ".1700000000.7")) << kept->title;
    }
    EXPECT_EQ(settings.get("backup.lastAt"), "1700000000");
    // Five items had one blob each; two were purged, leaving three.
    EXPECT_EQ(countRows(database, "SELECT COUNT(*) FROM secret_blobs"), 3);
    EXPECT_EQ(countRows(database, "SELECT COUNT(*) FROM tags"), 1) << "tags stay";
}

TEST_F(SecretVaultPurge, PurgeDeletesOneItemWhetherTrashedOrNot)
{
    const SecretItem live = trashedAt("live", std::nullopt);
    const SecretItem other = trashedAt("other", std::nullopt);
    vault.purge(live.id);
    EXPECT_FALSE(ItemRepository(database.dbQueue()).fetch(live.id));
    EXPECT_FALSE(settings.get("notified." + live.id + ".1700000000.7"));
    EXPECT_TRUE(settings.get("notified." + other.id + ".1700000000.7"));
    // Only the other item's blob and tag link remain.
    EXPECT_EQ(countRows(database, "SELECT COUNT(*) FROM secret_blobs"), 1);
    EXPECT_EQ(countRows(database, "SELECT COUNT(*) FROM item_tags"), 1);
}

TEST_F(SecretVaultTest, AuthenticationSessionsAndBatchesAreForwarded)
{
    vault.beginAuthenticationSession();
    vault.endAuthenticationSession();
    EXPECT_EQ(sealer->begins, 1);
    EXPECT_EQ(sealer->ends, 1);
    {
        // The batch is held open while it lives; leaving the block destroys it and closes it
        // again.
        const SealingBatch batch = vault.beginBatch();
        EXPECT_EQ(sealer->openBatches, 1);
    }
    EXPECT_EQ(sealer->openBatches, 0);
    // A refused authentication surfaces as an exception from beginAuthenticationSession.
    sealer->refuseAuthentication = true;
    EXPECT_THROW(vault.beginAuthenticationSession(), std::runtime_error);
}

TEST_F(SecretVaultTest, ConcurrentRotationsEachShiftTheWholeField)
{
    const SecretItem item = createItem("Busy", {{"key", "start"}});
    // 20 rotations in all, far more than the six slots the field keeps.
    constexpr int threads = 4;
    constexpr int rotationsEach = 5;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int n = 0; n < rotationsEach; ++n)
                vault.rotate(item.id, "key", SecretBytes::fromText(std::to_string(t) + "-" + std::to_string(n)));
        });
    for (auto& worker : workers)
        worker.join();

    const auto values = slots(item.id, "key");
    // Exactly slots 0 to 5 and no trace of "start" show that the rotations did not overwrite each
    // other's shifts. Lost or interleaved shifts would leave gaps, extra slots or the starting
    // value.
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values.begin()->first, 0);
    EXPECT_EQ(values.rbegin()->first, 5);
    for (const auto& [slot, value] : values)
        EXPECT_NE(value, "start") << "slot " << slot;
}

} // namespace
