/*
 * Tests the vault backup path in two layers. BackupPayload encodes to compact JSON and decodes it,
 * naming the place of any error but never the value there. VaultBackup exports by snapshotting the
 * vault, opening every value under one authentication and encrypting the result; it imports by
 * decrypting, decoding, validating and restoring in replace or merge mode. Each fixture vault has
 * a counting sealer whose counts of begins, opens, seals and batches let the tests check how much
 * work ran. Parameterized suites damage payloads, make imports fail at each stage and cancel at
 * several points, and require the target's tables to come out unchanged.
 */
#include "domain/VaultBackup.h"

#include "VaultTestSupport.h"
#include "crypto/BackupError.h"
#include "data/DatabaseError.h"
#include "domain/BackupCancelled.h"
#include "domain/BackupOperationError.h"
#include "domain/BackupPayloadError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <set>

using namespace quillvane;
using namespace quillvane::testing_support;

namespace {

// Longer than the 12-character minimum that the short-passphrase test expects. It is used for both
// export and import.
const std::string passphrase = "correct horse battery staple";

// snapshot -> JSON -> file -> import: the whole path, only with a cheap key
// derivation (the real one is covered by the export tests below).
ImportSummary transfer(SecretVault& from, SecretVault& to, BackupMode mode)
{
    const BackupPayload payload = VaultBackup::snapshot(from);
    // The item count goes into the file header. The same passphrase lets importBackup decrypt the
    // file.
    const auto file = quickBackupFile(payload.encode(), passphrase, std::int64_t(payload.items.size()));
    return VaultBackup::importBackup(file, passphrase, mode, to);
}

std::string jsonText(const SecretBytes& bytes)
{
    // Copies the bytes out of secret storage into a plain string, so encoded JSON can be compared
    // or parsed.
    return std::string(reinterpret_cast<const char*>(bytes.view().data()), bytes.count());
}

SecretBytes bytesOf(const std::string& text)
{
    return SecretBytes::fromText(text);
}

template <typename Original>
bool originalIs(const BackupOperationError& error)
{
    try {
        // Rethrows the wrapped exception and reports whether it has type Original. Any other type
        // is caught and gives false instead of escaping the test.
        std::rethrow_exception(error.original());
    } catch (const Original&) {
        return true;
    } catch (...) {
        return false;
    }
}

// ---- payload form ------------------------------------------------------------

BackupPayload samplePayload()
{
    BackupPayload payload;
    // The millisecond parts here and in createdAt are dropped on encode: the expected JSON carries
    // whole seconds only.
    payload.exportedAt = at(10, 9, 30, 15, 250);
    // The second project has no colour, so its JSON object carries no "color" key at all.
    payload.projects = {Project{"P1", "Backend", 0, "blue"}, Project{"P2", "Web", 1, std::nullopt}};
    BackupPayload::Item entry;
    entry.item.id = "I1";
    entry.item.kind = SecretKind::apiKey;
    entry.item.title = "Tëst \"quoted\"";
    entry.item.projectId = "P1";
    // Given with z before a. The encoder sorts object keys, so "a" comes out first.
    entry.item.metadata = {{"z", "1"}, {"a", "2"}};
    entry.item.favorite = true;
    entry.item.expiresAt = at(30);
    entry.item.createdAt = at(1, 0, 0, 0, 999);
    entry.item.updatedAt = at(2);
    entry.projectName = "Backend";
    // Array order is kept as given ("b" before "a"); only object keys are sorted.
    entry.tags = {"b", "a"};
    entry.secrets.push_back({"key", 0, bytesOf("sk_live"), at(1)});
    // An empty value encodes as "" and decodes back to an empty SecretBytes.
    entry.secrets.push_back({"key", 1, SecretBytes(), at(1, 1)});
    payload.items.push_back(std::move(entry));
    return payload;
}

TEST(BackupPayloadTest, EncodesCompactWithSortedKeysWholeSecondsAndPaddedBase64)
{
    const std::string expected =
        R"({"exportedAt":"2024-03-10T09:30:15Z","items":[{"item":{"created_at":"2024-03-01T00:00:00Z",)"
        R"("expires_at":"2024-03-30T12:00:00Z","favorite":true,"id":"I1","kind":"apiKey",)"
        R"("metadata_json":{"a":"2","z":"1"},"project_id":"P1","title":"Tëst \"quoted\"",)"
        R"("updated_at":"2024-03-02T12:00:00Z"},"projectName":"Backend",)"
        R"("secrets":[{"createdAt":"2024-03-01T12:00:00Z","field":"key","slot":0,"value":"c2tfbGl2ZQ=="},)"
        R"({"createdAt":"2024-03-01T01:00:00Z","field":"key","slot":1,"value":""}],"tags":["b","a"]}],)"
        R"("projects":[{"color":"blue","id":"P1","name":"Backend","sort_order":0},)"
        R"({"id":"P2","name":"Web","sort_order":1}],"version":1})";
    EXPECT_EQ(jsonText(samplePayload().encode()), expected);
}

TEST(BackupPayloadTest, DecodesWhatItEncodesToTheSecond)
{
    const BackupPayload original = samplePayload();
    // A full round trip. Only the sub-second parts of times are lost.
    const BackupPayload decoded = BackupPayload::decode(original.encode().view());

    EXPECT_EQ(decoded.version, 1);
    EXPECT_EQ(decoded.exportedAt, at(10, 9, 30, 15));
    EXPECT_EQ(decoded.projects, original.projects);
    ASSERT_EQ(decoded.items.size(), 1u);
    const auto& item = decoded.items[0];
    SecretItem expected = original.items[0].item;
    // The original createdAt carried 999 ms. The decoded copy holds whole seconds, so the
    // expectation is truncated to match.
    expected.createdAt = at(1, 0, 0, 0);
    EXPECT_EQ(item.item, expected);
    EXPECT_EQ(item.projectName, "Backend");
    EXPECT_EQ(item.tags, (std::vector<std::string>{"b", "a"}));
    ASSERT_EQ(item.secrets.size(), 2u);
    EXPECT_TRUE(item.secrets[0].value.isEqual(bytesOf("sk_live")));
    EXPECT_TRUE(item.secrets[1].value.isEmpty());
    EXPECT_EQ(item.secrets[1].slot, 1);
    EXPECT_EQ(item.secrets[1].createdAt, at(1, 1));
}

// `name` becomes the test name, `damage` breaks a valid payload JSON in one place, and `where` is
// the error location the decoder must report.
struct DecodingCase
{
    const char* name;
    std::function<void(nlohmann::json&)> damage;
    const char* where;
};

class BackupPayloadDecoding : public testing::TestWithParam<DecodingCase>
{
};

TEST_P(BackupPayloadDecoding, RefusesAndNamesThePlaceButNeverTheValue)
{
    // Starting from a valid encoding makes each case test exactly one defect.
    auto json = nlohmann::json::parse(jsonText(samplePayload().encode()));
    GetParam().damage(json);
    try {
        BackupPayload::decode(bytesOf(json.dump()).view());
        FAIL() << "decoded";
    } catch (const BackupPayloadError& error) {
        EXPECT_EQ(error.where(), GetParam().where);
        // The message may name the place, but it must contain neither the base64 text nor the
        // plain secret.
        EXPECT_THAT(error.what(), testing::Not(testing::HasSubstr("c2tf")));
        EXPECT_THAT(error.what(), testing::Not(testing::HasSubstr("sk_live")));
    }
}

// Locations are dotted keys with [index] for array elements. FractionalSeconds shows that decode
// accepts only whole-second times. ValueWithoutPadding shows that unpadded base64 is refused even
// though it carries the same bytes.
INSTANTIATE_TEST_SUITE_P(
    Damage, BackupPayloadDecoding,
    testing::Values(
        DecodingCase{"TopLevelArray", [](nlohmann::json& j) { j = nlohmann::json::array(); }, "top level"},
        DecodingCase{"MissingItems", [](nlohmann::json& j) { j.erase("items"); }, "items"},
        DecodingCase{"MissingVersion", [](nlohmann::json& j) { j.erase("version"); }, "version"},
        DecodingCase{"FractionalSeconds", [](nlohmann::json& j) { j["exportedAt"] = "2024-03-10T09:30:15.250Z"; },
                     "exportedAt"},
        DecodingCase{"UnknownKind", [](nlohmann::json& j) { j["items"][0]["item"]["kind"] = "password"; },
                     "items[0].item.kind"},
        DecodingCase{"FavoriteAsNumber", [](nlohmann::json& j) { j["items"][0]["item"]["favorite"] = 1; },
                     "items[0].item.favorite"},
        DecodingCase{"MetadataValueNotText",
                     [](nlohmann::json& j) { j["items"][0]["item"]["metadata_json"]["a"] = 2; },
                     "items[0].item.metadata_json"},
        DecodingCase{"ValueNotBase64",
                     [](nlohmann::json& j) { j["items"][0]["secrets"][0]["value"] = "c2tfbGl2ZQ=!"; },
                     "items[0].secrets[0].value"},
        DecodingCase{"ValueWithoutPadding",
                     [](nlohmann::json& j) { j["items"][0]["secrets"][0]["value"] = "c2tfbGl2ZQ"; },
                     "items[0].secrets[0].value"},
        DecodingCase{"SlotAsText", [](nlohmann::json& j) { j["items"][0]["secrets"][1]["slot"] = "1"; },
                     "items[0].secrets[1].slot"},
        DecodingCase{"TagNotText", [](nlohmann::json& j) { j["items"][0]["tags"][1] = nullptr; },
                     "items[0].tags[1]"},
        DecodingCase{"ProjectWithoutName", [](nlohmann::json& j) { j["projects"][1].erase("name"); },
                     "projects[1].name"}),
    [](const testing::TestParamInfo<DecodingCase>& info) { return std::string(info.param.name); });

TEST(BackupPayloadTest, TextThatIsNotJsonIsRefusedWithoutQuotingIt)
{
    try {
        // The text breaks off right after a secret's base64 value, so a parser message that quoted
        // its surroundings would leak it.
        BackupPayload::decode(bytesOf(R"({"items":[{"value":"c2tfbGl2ZQ=="} tru)").view());
        FAIL() << "decoded";
    } catch (const BackupPayloadError& error) {
        EXPECT_THAT(error.what(), testing::Not(testing::HasSubstr("c2tf")));
    }
}

TEST(BackupPayloadTest, UnknownKeysAndNullOptionalsAreAccepted)
{
    auto json = nlohmann::json::parse(jsonText(samplePayload().encode()));
    // Unknown keys at any level and an explicit null for the optional deleted_at are both
    // tolerated; the null decodes to an empty optional.
    json["comment"] = "from a newer build";
    json["items"][0]["item"]["deleted_at"] = nullptr;
    json["version"] = 2; // not checked
    const BackupPayload decoded = BackupPayload::decode(bytesOf(json.dump()).view());
    EXPECT_EQ(decoded.version, 2);
    EXPECT_FALSE(decoded.items[0].item.deletedAt);
}

// ---- export and import -------------------------------------------------------

class VaultBackupTest : public testing::Test
{
protected:
    // Each fixture holds its own database, vault, clock and counting sealer.
    VaultFixture source;
    VaultFixture target;
    // Maps item titles to ids from populate. It must stay declared after `source`, because members
    // initialize in declaration order.
    std::map<std::string, std::string> ids = populate(source.vault, source.clock);

    std::int64_t blobCount(const VaultFixture& vault)
    {
        // One row per stored value (each slot of each field), which is how many opens an export
        // and how many seals an import should make.
        return countRows(vault.database, "SELECT COUNT(*) FROM secret_blobs");
    }
};

TEST_F(VaultBackupTest, ExportCarriesEveryItemAndSlotWithOneAuthentication)
{
    // Resets the counts so that only the export's own calls are counted.
    source.sealer->resetCounts();
    const auto file = VaultBackup::exportBackup(source.vault, passphrase);

    // One begin means one authentication for the whole export. Opens equal the blob rows, so each
    // stored value is opened once.
    EXPECT_EQ(source.sealer->begins, 1);
    EXPECT_EQ(source.sealer->opens, blobCount(source));
    const auto header = BackupCrypto::readHeader(file);
    EXPECT_EQ(header.itemCount, 6);
    // A real export derives its key with 600000 iterations, unlike quickBackupFile.
    EXPECT_EQ(header.iterations, 600000);
    EXPECT_EQ(header.createdAt, wholeSeconds(source.clock.now()));

    const BackupPayload payload = BackupPayload::decode(BackupCrypto::decrypt(file, passphrase).view());
    std::vector<std::string> titles;
    std::size_t secretCount = 0;
    for (const auto& entry : payload.items) {
        titles.push_back(entry.item.title);
        secretCount += entry.secrets.size();
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Build host", "Empty codes", "Ghi chú bí mật", "Old login",
                                                "Payments API", "Web env"}))
        << "by title, byte-wise";
    EXPECT_EQ(std::int64_t(secretCount), blobCount(source));

    // Index 4 is "Payments API" in the title order checked above.
    const auto& api = payload.items[4];
    EXPECT_EQ(api.projectName, "Backend");
    EXPECT_EQ(api.tags, (std::vector<std::string>{"infra", "prod"}));
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& secret : api.secrets)
        values.emplace_back(secret.field + "/" + std::to_string(secret.slot), secret.value.string());
    // Fields come in name order and slots ascend. Slot 0 holds the newest rotation and higher
    // slots hold older values.
    EXPECT_EQ(values, (std::vector<std::pair<std::string, std::string>>{{"key/0", "sk_live_third"},
                                                                         {"key/1", "sk_live_second"},
                                                                         {"key/2", "sk_live_first"},
                                                                         {"notes/0", "rotate quarterly"}}));
    // Index 3 is "Old login", which is in the trash.
    EXPECT_TRUE(payload.items[3].item.deletedAt) << "trashed items are exported too";
    EXPECT_EQ(payload.projects.size(), 3u);
}

TEST_F(VaultBackupTest, ExportThenReplaceIntoAnEmptyVaultGivesTheSameVault)
{
    const auto file = VaultBackup::exportBackup(source.vault, passphrase);
    const ImportSummary summary = VaultBackup::importBackup(file, passphrase, BackupMode::replace, target.vault);

    // The first count is items taken from the backup and the second is items whose local copy was
    // kept: here all six are written and none kept.
    EXPECT_EQ(summary, (ImportSummary{6, 0}));
    EXPECT_EQ(viewOf(target.vault), viewOf(source.vault));
    EXPECT_GT(target.sealer->seals, 0) << "values are sealed afresh to the target's key";

    // Collects the source's blob ids. None may reappear in the target, so a restore creates new
    // blob rows instead of copying the old ones.
    std::set<std::string> sourceBlobIds;
    for (const auto& [title, id] : ids)
        for (const SecretBlob& blob : ItemRepository(source.database.dbQueue()).blobs(id))
            sourceBlobIds.insert(blob.id);
    for (const auto& [title, id] : ids)
        for (const SecretBlob& blob : ItemRepository(target.database.dbQueue()).blobs(id))
            EXPECT_FALSE(sourceBlobIds.contains(blob.id)) << "new blob ids";
}

TEST_F(VaultBackupTest, MergeIntoTheSourceVaultImportsNothing)
{
    // Every item ties on updated_at with its own copy, and a tie keeps the local copy, so no table
    // changes.
    const auto before = dumpTables(source.database);
    EXPECT_EQ(transfer(source.vault, source.vault, BackupMode::merge), (ImportSummary{0, 6}));
    EXPECT_EQ(dumpTables(source.database), before);
}

TEST_F(VaultBackupTest, MergeTakesTheCopyChangedLastWithItsHistory)
{
    // The target starts as an exact copy. Each of the three items below then differs in a
    // different way.
    transfer(source.vault, target.vault, BackupMode::replace);
    const std::string api = ids.at("Payments API");
    const std::string env = ids.at("Web env");
    const std::string ssh = ids.at("Build host");

    // The backup's copy of the API item is edited later than the target's...
    source.clock.advance(hours(1));
    source.vault.rotate(api, "key", SecretBytes::fromText("sk_live_fourth"));
    SecretItem apiItem = *ItemRepository(source.database.dbQueue()).fetch(api);
    source.vault.updateMetadata(apiItem, {"rotated"});
    // ...the target's own copy of the env set is the newer one...
    target.clock.advance(hours(2));
    target.vault.setSecret(env, "env.TOKEN", SecretBytes::fromText("local"));
    // ...and the ssh key differs with an equal updated_at: a tie keeps the local copy.
    target.database.dbQueue()->write(
        [&](Connection& db) { db.execute("UPDATE items SET title = 'Local title' WHERE id = ?", ssh); });
    const VaultView targetBefore = viewOf(target.vault);

    // Only the API item is newer in the backup, so one item is taken and five are kept.
    EXPECT_EQ(transfer(source.vault, target.vault, BackupMode::merge), (ImportSummary{1, 5}));

    const VaultView sourceView = viewOf(source.vault);
    const VaultView targetView = viewOf(target.vault);
    EXPECT_EQ(targetView.items.at(api), sourceView.items.at(api));
    // After the fourth rotation, key holds slots 0 to 3; with notes that makes five values, so the
    // history travels with the item.
    EXPECT_EQ(targetView.items.at(api).values.size(), 5u) << "slots 0-3 of key and the notes";
    EXPECT_EQ(targetView.items.at(env), targetBefore.items.at(env));
    EXPECT_EQ(targetView.items.at(ssh).item.title, "Local title");
}

class VaultBackupLocalOnly : public VaultBackupTest
{
protected:
    // Reads the target's settings to check which ones an import keeps.
    SettingsRepository settings{target.database.dbQueue()};
    std::string localId;

    // Adds an item that only the target has, in its own project and with its own tag. It also adds
    // a reminder marker for that item and an unrelated setting.
    void SetUp() override
    {
        Project local = ProjectRepository(target.database.dbQueue()).findOrCreate("Local only");
        SecretItem item = makeItem("Only here", SecretKind::login);
        item.projectId = local.id;
        target.vault.create(item, {"local-tag"}, secrets({{"password", "p"}}));
        localId = item.id;
        settings.set("notified." + localId + ".1700000000.0", "1");
        settings.set("backup.lastAt", "1700000000");
    }
};

TEST_F(VaultBackupLocalOnly, ReplaceRemovesLocalItemsProjectsAndTagsButKeepsSettings)
{
    // Replace drops the local item, its project and its tag; its marker is then purged as stale,
    // while other settings stay.
    EXPECT_EQ(transfer(source.vault, target.vault, BackupMode::replace), (ImportSummary{6, 0}));
    EXPECT_EQ(viewOf(target.vault), viewOf(source.vault));
    EXPECT_EQ(settings.get("backup.lastAt"), "1700000000");
    EXPECT_FALSE(settings.get("notified." + localId + ".1700000000.0")) << "markers of vanished items go";
}

TEST_F(VaultBackupLocalOnly, MergeKeepsLocalItems)
{
    EXPECT_EQ(transfer(source.vault, target.vault, BackupMode::merge), (ImportSummary{6, 0}));
    const VaultView view = viewOf(target.vault);
    EXPECT_EQ(view.items.size(), 7u);
    EXPECT_EQ(view.items.at(localId).item.projectId, "Local only");
    EXPECT_EQ(view.items.at(localId).tags, (std::vector<std::string>{"local-tag"}));
    // The marker survives because its item still exists after a merge.
    EXPECT_EQ(settings.get("notified." + localId + ".1700000000.0"), "1");
}

TEST_F(VaultBackupTest, RestoreRefusesAPayloadNoVaultCanHoldBeforeSealingAnything)
{
    // Moves the first item to the end and puts an empty item with the same id at the front. The
    // payload now repeats an id, which no vault can hold.
    BackupPayload payload = VaultBackup::snapshot(source.vault);
    payload.items.push_back(std::move(payload.items.front()));
    payload.items.front() = {};
    payload.items.front().item.id = payload.items.back().item.id;
    const auto before = dumpTables(target.database);
    target.sealer->resetCounts();

    // Validation covers the whole payload before anything is sealed. No seals and unchanged tables
    // show that it failed before any write.
    EXPECT_THROW(VaultBackup::restore(payload, BackupMode::merge, target.vault), BackupPayloadError);
    EXPECT_EQ(target.sealer->seals, 0);
    EXPECT_EQ(dumpTables(target.database), before);
}

TEST_F(VaultBackupTest, ProjectsAreMatchedByNameIgnoringCaseAndKeepTheirItems)
{
    ProjectRepository targetProjects(target.database.dbQueue());
    // An existing lower-case "backend" without a colour, while the backup has "Backend" in blue.
    const Project lower = targetProjects.findOrCreate("backend"); // no colour
    targetProjects.findOrCreate("Frontend");

    transfer(source.vault, target.vault, BackupMode::merge);

    const auto projects = targetProjects.all();
    std::vector<std::string> names;
    for (const Project& project : projects)
        names.push_back(project.name);
    // Backup projects whose names match existing ones in any letter case add no row, so only
    // unmatched names appear as new projects.
    EXPECT_EQ(names, (std::vector<std::string>{"backend", "Frontend", "Empty project"}));
    EXPECT_EQ(projects[0].color, "blue") << "the backup's colour fills in a missing one";
    const auto api = ItemRepository(target.database.dbQueue()).fetch(ids.at("Payments API"));
    EXPECT_EQ(api->projectId, lower.id) << "attached to the project matched in another letter case";
}

TEST_F(VaultBackupTest, AnItemWhoseProjectWasDeletedComesBackWithoutOne)
{
    // With its project deleted, the item's snapshot carries no project name, and the restore
    // leaves its projectId empty.
    ProjectRepository(source.database.dbQueue()).remove(
        *ItemRepository(source.database.dbQueue()).fetch(ids.at("Web env"))->projectId);
    const BackupPayload payload = VaultBackup::snapshot(source.vault);
    for (const auto& entry : payload.items) {
        if (entry.item.id == ids.at("Web env")) {
            EXPECT_FALSE(entry.projectName);
        }
    }

    transfer(source.vault, target.vault, BackupMode::replace);
    EXPECT_FALSE(ItemRepository(target.database.dbQueue()).fetch(ids.at("Web env"))->projectId);
}

TEST_F(VaultBackupTest, ExportFailsBeforeAskingWhenThePassphraseIsTooShort)
{
    source.sealer->resetCounts();
    try {
        // "eleven char" has 11 characters, one short of 12. No begins and no opens show that the
        // length check runs before authentication.
        VaultBackup::exportBackup(source.vault, "eleven char");
        FAIL() << "exported";
    } catch (const BackupExportError& error) {
        ASSERT_TRUE(error.backupError());
        EXPECT_EQ(error.backupError()->code(), BackupError::Code::passphraseTooShort);
        EXPECT_STREQ(error.what(), "The passphrase must be at least 12 characters.");
        EXPECT_FALSE(error.isUserCancellation());
    }
    EXPECT_EQ(source.sealer->begins, 0);
    EXPECT_EQ(source.sealer->opens, 0);
}

TEST_F(VaultBackupTest, RefusedAuthenticationOrAFailedOpenProducesNoFile)
{
    source.sealer->resetCounts();
    // A refused authentication has to surface as a user cancellation, with DismissedPrompt as the
    // original, before any value is opened.
    source.sealer->refuseAuthentication = true;
    try {
        VaultBackup::exportBackup(source.vault, passphrase);
        FAIL() << "exported";
    } catch (const BackupExportError& error) {
        EXPECT_TRUE(error.isUserCancellation()) << "a dismissed prompt is told apart";
        EXPECT_TRUE(originalIs<DismissedPrompt>(error));
    }
    EXPECT_EQ(source.sealer->opens, 0);

    source.sealer->refuseAuthentication = false;
    source.sealer->resetCounts();
    // The third open fails. The sealer's own message comes through, and the failure does not count
    // as a cancellation.
    source.sealer->failOpenAt = 3;
    try {
        VaultBackup::exportBackup(source.vault, passphrase);
        FAIL() << "exported";
    } catch (const BackupExportError& error) {
        EXPECT_STREQ(error.what(), "opening refused by the test");
        EXPECT_FALSE(error.isUserCancellation());
    }
}

TEST_F(VaultBackupTest, ExportAndImportReportEveryValueAndRunInOneBatchEach)
{
    const std::int64_t total = blobCount(source);
    std::vector<std::int64_t> counts;
    // Expected reports run from 0 through total: one before the first value and one after each
    // value.
    for (std::int64_t done = 0; done <= total; ++done)
        counts.push_back(done);
    std::vector<std::int64_t> reported;
    BackupControl control;
    control.progress = [&](std::int64_t done, std::int64_t of) {
        EXPECT_EQ(of, total);
        reported.push_back(done);
    };

    source.sealer->resetCounts();
    const auto file = VaultBackup::exportBackup(source.vault, passphrase, control);
    EXPECT_EQ(reported, counts);
    // All opens run in a single batch and no call bypasses it. No batch is still open when the
    // export returns.
    EXPECT_EQ(source.sealer->batches, 1);
    EXPECT_EQ(source.sealer->unbatchedCalls, 0);
    EXPECT_EQ(source.sealer->openBatches, 0);

    reported.clear();
    // The import is checked the same way, with seals in place of opens, using the cheap file.
    const auto quickFile = quickBackupFile(VaultBackup::snapshot(source.vault).encode(), passphrase);
    VaultBackup::importBackup(quickFile, passphrase, BackupMode::replace, target.vault, control);
    EXPECT_EQ(reported, counts);
    EXPECT_EQ(target.sealer->batches, 1);
    EXPECT_EQ(target.sealer->unbatchedCalls, 0);
    EXPECT_EQ(target.sealer->openBatches, 0);
}

// ---- all or nothing ------------------------------------------------------------

struct FailingImport
{
    // `name` becomes the test name. `prepare` builds the file and may rig the target's sealer.
    // `check` inspects the error the import throws.
    const char* name;
    // The file to import; may also rig the target's sealer.
    std::function<std::vector<std::uint8_t>(SecretVault& source, CountingSealer& targetSealer)> prepare;
    std::function<void(const BackupImportError&)> check;
};

class VaultBackupFailingImport : public VaultBackupTest, public testing::WithParamInterface<FailingImport>
{
};

// Rethrows the wrapped exception to read its message.
std::string messageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

// A secret field the target's database refuses to store (a trigger), so an
// import can fail on its very last write.
constexpr const char* refusedField = "refused by the database";

TEST_P(VaultBackupFailingImport, LeavesTheVaultByteForByteAsItWas)
{
    // The target already holds a copy, edited before the backup was taken,
    // so every mode has something to delete and rewrite.
    transfer(source.vault, target.vault, BackupMode::replace);
    // Every local copy gets an old updated_at, so in merge mode every backup item counts as newer
    // and is deleted and rewritten.
    target.database.dbQueue()->write(
        [](Connection& db) { db.execute("UPDATE items SET updated_at = '2000-01-01 00:00:00.000'"); });
    // A marker for a missing item, which a replace would purge, so a rollback must bring it back
    // too.
    SettingsRepository(target.database.dbQueue()).set("notified.GONE.1.0", "1");
    target.database.dbQueue()->write([](Connection& db) {
        // Aborts any blob insert for refusedField, making the database itself reject a write late
        // in the import.
        db.execute(std::string("CREATE TRIGGER refuse BEFORE INSERT ON secret_blobs WHEN NEW.field = '") + refusedField
                   + "' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    });
    // Taken once. After the failed import in each of the two modes, every table must still match
    // it.
    const auto before = dumpTables(target.database);

    for (const BackupMode mode : {BackupMode::replace, BackupMode::merge}) {
        // The counts are reset and the file is rebuilt for each mode, since prepare may set
        // failure points on the target sealer.
        target.sealer->resetCounts();
        const auto file = GetParam().prepare(source.vault, *target.sealer);
        try {
            VaultBackup::importBackup(file, passphrase, mode, target.vault);
            ADD_FAILURE() << "imported";
        } catch (const BackupImportError& error) {
            // The wrapper's message must be exactly the message of the exception it wraps.
            EXPECT_EQ(error.what(), messageOf(error.original())) << "the original's message, unchanged";
            GetParam().check(error);
        }
        EXPECT_EQ(dumpTables(target.database), before);
    }
}

std::vector<std::uint8_t> goodFile(SecretVault& source)
{
    const BackupPayload payload = VaultBackup::snapshot(source);
    return quickBackupFile(payload.encode(), passphrase, std::int64_t(payload.items.size()));
}

// A file of `payload`, written without the checks an import makes; the
// target's sealer then fails the test if anything is sealed.
std::vector<std::uint8_t> refusedBeforeSealing(const BackupPayload& payload, CountingSealer& targetSealer)
{
    // The first seal fails. A payload check that ran too late would then show up as a sealing
    // error instead of the payload error expected.
    targetSealer.failSealAt = 1;
    return quickBackupFile(payload.encode(), passphrase);
}

// Refused before anything was sealed, naming the place and never a value.
void expectPayloadError(const BackupImportError& error, BackupPayloadError::Problem problem, const std::string& where)
{
    try {
        std::rethrow_exception(error.original());
    } catch (const BackupPayloadError& payloadError) {
        EXPECT_EQ(payloadError.problem(), problem);
        EXPECT_EQ(payloadError.where(), where);
        EXPECT_THAT(payloadError.what(), testing::HasSubstr(where));
        // These are the texts placed in the rigged payloads. None may leak into the message.
        for (const char* value : {"unreachable", "second", "hunter2", "sk_live"})
            EXPECT_THAT(payloadError.what(), testing::Not(testing::HasSubstr(value)));
    } catch (...) {
        ADD_FAILURE() << "not a BackupPayloadError: " << error.what();
    }
}

void expectBackupError(const BackupImportError& error, BackupError::Code code)
{
    // ASSERT stops this helper early when the error carries no BackupError, so the code is never
    // read through a null.
    ASSERT_TRUE(error.backupError()) << error.what();
    EXPECT_EQ(error.backupError()->code(), code);
    EXPECT_FALSE(error.isUserCancellation());
}

INSTANTIATE_TEST_SUITE_P(
    Causes, VaultBackupFailingImport,
    testing::Values(
        FailingImport{"WrongPassphrase",
                      [](SecretVault& source, CountingSealer&) {
                          const BackupPayload payload = VaultBackup::snapshot(source);
                          return quickBackupFile(payload.encode(), "another passphrase entirely");
                      },
                      [](const BackupImportError& e) { expectBackupError(e, BackupError::Code::wrongPassphraseOrCorrupt); }},
        FailingImport{"DamagedFile",
                      [](SecretVault& source, CountingSealer&) {
                          auto file = goodFile(source);
                          // Flips the lowest bit of the middle byte. The damaged file then fails
                          // authentication and is reported with the same code as a wrong
                          // passphrase.
                          file[file.size() / 2] ^= 0x01;
                          return file;
                      },
                      [](const BackupImportError& e) { expectBackupError(e, BackupError::Code::wrongPassphraseOrCorrupt); }},
        FailingImport{"NotABackupFile",
                      [](SecretVault&, CountingSealer&) {
                          // JSON text that lacks the backup container format.
                          const std::string text = R"({"format":"zemsecret"})";
                          return std::vector<std::uint8_t>(text.begin(), text.end());
                      },
                      [](const BackupImportError& e) { expectBackupError(e, BackupError::Code::notABackupFile); }},
        FailingImport{"PayloadNotJson",
                      [](SecretVault&, CountingSealer&) { return quickBackupFile(bytesOf("{\"version\":1,"), passphrase); },
                      [](const BackupImportError& e) { EXPECT_TRUE(originalIs<BackupPayloadError>(e)); }},
        FailingImport{"DatabaseRefusesTheLastValue",
                      [](SecretVault& source, CountingSealer&) {
                          // Every item newer than the target's copy, the last
                          // one with a value the target's trigger refuses: the
                          // insert fails after everything else was written.
                          BackupPayload payload = VaultBackup::snapshot(source);
                          // Appended to the last item, so every other item is written before the
                          // trigger refuses this one.
                          payload.items.back().secrets.push_back({refusedField, 0, bytesOf("refused"), at(1)});
                          return quickBackupFile(payload.encode(), passphrase);
                      },
                      [](const BackupImportError& e) { EXPECT_TRUE(originalIs<DatabaseError>(e)); }},
        FailingImport{"RepeatedItem",
                      [](SecretVault& source, CountingSealer& targetSealer) {
                          BackupPayload payload = VaultBackup::snapshot(source);
                          // The last item (index 5) takes the first item's id. The error names the
                          // later occurrence, items[5].
                          payload.items.back().item.id = payload.items.front().item.id;
                          return refusedBeforeSealing(payload, targetSealer);
                      },
                      [](const BackupImportError& e) {
                          expectPayloadError(e, BackupPayloadError::Problem::repeatedItem, "items[5].item.id");
                      }},
        FailingImport{"SlotPastTheHistory",
                      [](SecretVault& source, CountingSealer& targetSealer) {
                          BackupPayload payload = VaultBackup::snapshot(source);
                          // One past the history limit, appended as the last item's third secret,
                          // so the location is secrets[2].
                          payload.items.back().secrets.push_back(
                              {"key", SecretBlob::historyLimit + 1, bytesOf("unreachable"), at(1)});
                          return refusedBeforeSealing(payload, targetSealer);
                      },
                      [](const BackupImportError& e) {
                          expectPayloadError(e, BackupPayloadError::Problem::slotOutOfRange,
                                             "items[5].secrets[2].slot");
                      }},
        FailingImport{"NegativeSlot",
                      [](SecretVault& source, CountingSealer& targetSealer) {
                          BackupPayload payload = VaultBackup::snapshot(source);
                          // A negative slot gets the same slotOutOfRange problem as one past the
                          // limit.
                          payload.items.front().secrets.front().slot = -1;
                          return refusedBeforeSealing(payload, targetSealer);
                      },
                      [](const BackupImportError& e) {
                          expectPayloadError(e, BackupPayloadError::Problem::slotOutOfRange,
                                             "items[0].secrets[0].slot");
                      }},
        FailingImport{"RepeatedSlot",
                      [](SecretVault& source, CountingSealer& targetSealer) {
                          BackupPayload payload = VaultBackup::snapshot(source);
                          auto& last = payload.items.back();
                          // Repeats field and slot 0 of the item's first secret. The duplicate is
                          // reported at its own place, secrets[2].
                          last.secrets.push_back({last.secrets.front().field, 0, bytesOf("second"), at(1)});
                          return refusedBeforeSealing(payload, targetSealer);
                      },
                      [](const BackupImportError& e) {
                          expectPayloadError(e, BackupPayloadError::Problem::repeatedSlot, "items[5].secrets[2]");
                      }},
        FailingImport{"SealerFailsHalfWay",
                      [](SecretVault& source, CountingSealer& targetSealer) {
                          // The fourth seal fails after three values have been sealed, so the
                          // import must roll back work it has already done.
                          targetSealer.failSealAt = 4;
                          return goodFile(source);
                      },
                      [](const BackupImportError& e) {
                          EXPECT_STREQ(e.what(), "sealing refused by the test");
                          EXPECT_FALSE(e.isUserCancellation());
                      }},
        FailingImport{"PromptDismissedHalfWay",
                      [](SecretVault& source, CountingSealer& targetSealer) {
                          targetSealer.failSealAt = 4;
                          // The same failure point, but as a dismissed prompt, which must be
                          // reported as a user cancellation.
                          targetSealer.failByDismissal = true;
                          return goodFile(source);
                      },
                      [](const BackupImportError& e) { EXPECT_TRUE(e.isUserCancellation()); }}),
    [](const testing::TestParamInfo<FailingImport>& info) { return std::string(info.param.name); });

// ---- cancellation --------------------------------------------------------------

// When the flag is set: before the call, or once this many values are done
// (allValues: after the last one).
constexpr int beforeTheCall = -1;
// Larger than any value count: min(allValues, total) gives total, so the cancel lands after the
// last value.
constexpr int allValues = 1'000'000;

class VaultBackupCancelled : public VaultBackupTest, public testing::WithParamInterface<int>
{
protected:
    CancellationFlag flag;

    BackupControl control()
    {
        BackupControl control;
        control.cancellation = &flag;
        // Before the call, the flag is set up front. Otherwise the progress callback sets it when
        // `done` reaches the threshold: with 2, it cancels once two values are done, and with 0,
        // at the first report, before any value.
        if (GetParam() == beforeTheCall)
            flag.cancel();
        else
            control.progress = [this](std::int64_t done, std::int64_t total) {
                if (done == std::min<std::int64_t>(GetParam(), total))
                    flag.cancel();
            };
        return control;
    }
    // Values opened or sealed before the operation stops.
    std::int64_t valuesDone(std::int64_t total) const
    {
        // The number of opens or seals expected before the operation notices the flag.
        return GetParam() == beforeTheCall ? 0 : std::min<std::int64_t>(GetParam(), total);
    }
    static void expectCancelled(const BackupOperationError& error)
    {
        EXPECT_TRUE(error.isUserCancellation());
        EXPECT_TRUE(originalIs<BackupCancelled>(error));
    }
};

TEST_P(VaultBackupCancelled, ExportStopsThereAndProducesNothing)
{
    source.sealer->resetCounts();
    try {
        VaultBackup::exportBackup(source.vault, passphrase, control());
        FAIL() << "exported";
    } catch (const BackupExportError& error) {
        expectCancelled(error);
    }
    EXPECT_EQ(source.sealer->opens, valuesDone(blobCount(source)));
    // When cancelled before the call there is no begin: the flag is checked before authentication
    // is asked for.
    EXPECT_EQ(source.sealer->begins, GetParam() == beforeTheCall ? 0 : 1) << "nothing asked before the start";
}

TEST_P(VaultBackupCancelled, ImportStopsThereAndChangesNothing)
{
    // A populated target gives a replace something to delete, so the unchanged dump shows that the
    // deletion was rolled back.
    populate(target.vault, target.clock); // something for a replace to remove
    const auto file = goodFile(source.vault);
    const auto before = dumpTables(target.database);
    target.sealer->resetCounts();
    try {
        VaultBackup::importBackup(file, passphrase, BackupMode::replace, target.vault, control());
        FAIL() << "imported";
    } catch (const BackupImportError& error) {
        expectCancelled(error);
    }
    // Seals stop exactly at the value whose progress report set the flag.
    EXPECT_EQ(target.sealer->seals, valuesDone(blobCount(source)));
    EXPECT_EQ(dumpTables(target.database), before);
}

// The generator turns the sentinel values into readable test names and the others into
// "After<n>Values".
INSTANTIATE_TEST_SUITE_P(When, VaultBackupCancelled, testing::Values(beforeTheCall, 0, 2, allValues),
                         [](const testing::TestParamInfo<int>& info) -> std::string {
                             switch (info.param) {
                             case beforeTheCall:
                                 return "BeforeTheCall";
                             case allValues:
                                 return "AfterTheLastValue";
                             default:
                                 return "After" + std::to_string(info.param) + "Values";
                             }
                         });

} // namespace
