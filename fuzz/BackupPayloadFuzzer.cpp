// The decrypted contents of a backup file, decoded and imported into a vault
// (an in-memory database with the software sealer) in both modes: the
// decoder refuses with BackupPayloadError or gives a payload the encoder
// writes back the same; an import either lands whole (every item written or
// kept as the merge rule says, with its values opening to the backup's
// plaintext) or changes nothing at all.

#include "FuzzCheck.h"
#include "FuzzMaterial.h"
#include "PayloadMaterial.h"

#include "core/domain/VaultTestSupport.h"
#include "crypto/SoftwareSealer.h"
#include "data/ItemRepository.h"
#include "data/ProjectRepository.h"
#include "data/RowMapping.h"
#include "domain/BackupPayloadError.h"
#include "domain/VaultBackup.h"
#include "models/UnicodeText.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

using namespace quillvane;
using namespace quillvane::fuzz;
using quillvane::testing_support::dumpTables;

namespace {

// Restoring costs a seal per value and checking an open per value: larger
// payloads are only decoded.
constexpr std::size_t maximumImportedValues = 24;

std::string asciiLower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return out;
}

// The baseline vault's rows, read once, written into each fresh database.
struct Baseline
{
    std::vector<Project> projects;
    std::vector<SecretItem> items;
    std::map<std::string, std::vector<std::string>> tags;
    std::vector<SecretBlob> blobs;
};

std::shared_ptr<SecretSealing> sealer()
{
    static const auto shared = std::make_shared<SoftwareSealer>(vaultKey());
    return shared;
}

std::vector<SecretItem> allItems(Connection& db)
{
    std::vector<SecretItem> items;
    Statement select = db.prepare("SELECT * FROM items ORDER BY id");
    while (select.step())
        items.push_back(readItem(select));
    return items;
}

Baseline readBaseline()
{
    SecretVault vault(AppDatabase::inMemory(), sealer());
    VaultBackup::restore(baselinePayload(), BackupMode::replace, vault);
    return vault.database().dbQueue()->read([](Connection& db) {
        Baseline baseline;
        baseline.projects = ProjectRepository::all(db);
        baseline.items = allItems(db);
        for (const SecretItem& item : baseline.items) {
            for (const Tag& tag : ItemRepository::tags(db, item.id))
                baseline.tags[item.id].push_back(tag.name);
            for (SecretBlob& blob : ItemRepository::blobs(db, item.id))
                baseline.blobs.push_back(std::move(blob));
        }
        return baseline;
    });
}

SecretVault freshVault(const Baseline& baseline)
{
    SecretVault vault(AppDatabase::inMemory(), sealer());
    vault.database().dbQueue()->write([&](Connection& db) {
        for (const Project& project : baseline.projects)
            insertProject(db, project);
        for (const SecretItem& item : baseline.items) {
            insertItem(db, item);
            ItemRepository::setTags(baseline.tags.count(item.id) ? baseline.tags.at(item.id)
                                                                 : std::vector<std::string>{},
                                    item.id, db);
        }
        for (const SecretBlob& blob : baseline.blobs)
            insertBlob(db, blob);
        // Reminder markers: one of a baseline item, one of an item long gone.
        db.execute("INSERT INTO settings (key, value) VALUES (?, '1'), ('notified.GONE.1', '1')",
                   "notified." + baseline.items.front().id + ".14");
    });
    return vault;
}

std::size_t valueCount(const BackupPayload& payload)
{
    std::size_t count = 0;
    for (const auto& entry : payload.items)
        count += entry.secrets.size();
    return count;
}

// An imported item as the backup has it, checked against its row, tags and
// values.
void checkImported(SecretVault& vault, Connection& db, const BackupPayload::Item& entry)
{
    const std::optional<SecretItem> stored = ItemRepository::fetch(db, entry.item.id);
    FUZZ_CHECK(stored);
    SecretItem expected = entry.item;
    expected.projectId = stored->projectId;
    FUZZ_CHECK(*stored == expected);

    // Its project is the one the backup names (projects match ignoring ASCII
    // case), or none.
    if (stored->projectId) {
        FUZZ_CHECK(entry.projectName);
        const auto projects = ProjectRepository::all(db);
        const auto project = std::find_if(projects.begin(), projects.end(),
                                          [&](const Project& p) { return p.id == *stored->projectId; });
        FUZZ_CHECK(project != projects.end() && asciiLower(project->name) == asciiLower(*entry.projectName));
    } else if (entry.projectName) {
        for (const Project& project : ProjectRepository::all(db))
            FUZZ_CHECK(project.name != *entry.projectName);
    }

    std::set<std::string> wantedTags;
    for (const std::string& tag : entry.tags)
        if (const auto trimmed = unicode::trimWhitespace(tag); !trimmed.empty())
            wantedTags.insert(asciiLower(trimmed));
    std::set<std::string> storedTags;
    for (const Tag& tag : ItemRepository::tags(db, entry.item.id))
        storedTags.insert(asciiLower(tag.name));
    FUZZ_CHECK(storedTags == wantedTags);

    const std::vector<SecretBlob> blobs = ItemRepository::blobs(db, entry.item.id);
    FUZZ_CHECK(blobs.size() == entry.secrets.size());
    for (const BackupPayload::Secret& secret : entry.secrets) {
        const auto blob = std::find_if(blobs.begin(), blobs.end(), [&](const SecretBlob& b) {
            return b.field == secret.field && b.slot == secret.slot;
        });
        FUZZ_CHECK(blob != blobs.end());
        FUZZ_CHECK(blob->createdAt == secret.createdAt);
        FUZZ_CHECK(vault.openBlob(*blob).isEqual(secret.value));
    }
}

void importWholeOrNothing(const Baseline& baseline, const BackupPayload& payload, BackupMode mode)
{
    SecretVault vault = freshVault(baseline);
    const auto before = dumpTables(vault.database());
    ImportSummary summary;
    try {
        summary = VaultBackup::restore(payload, mode, vault);
    } catch (const std::exception&) {
        FUZZ_CHECK(dumpTables(vault.database()) == before);
        return;
    }

    std::map<std::string, const SecretItem*> local;
    if (mode == BackupMode::merge)
        for (const SecretItem& item : baseline.items)
            local.emplace(item.id, &item);

    vault.database().dbQueue()->read([&](Connection& db) {
        ImportSummary expected;
        std::set<std::string> payloadIds;
        for (const auto& entry : payload.items) {
            payloadIds.insert(entry.item.id);
            const auto kept = local.find(entry.item.id);
            if (kept != local.end() && kept->second->updatedAt >= entry.item.updatedAt) {
                ++expected.skipped;
                FUZZ_CHECK(ItemRepository::fetch(db, entry.item.id) == *kept->second);
            } else {
                ++expected.imported;
                checkImported(vault, db, entry);
            }
        }
        FUZZ_CHECK(summary == expected);

        // Merge keeps what the backup lacks; replace keeps nothing else.
        std::set<std::string> ids;
        for (const SecretItem& item : allItems(db))
            ids.insert(item.id);
        std::set<std::string> wanted = payloadIds;
        for (const auto& [id, item] : local)
            wanted.insert(id);
        FUZZ_CHECK(ids == wanted);
        for (const auto& [id, item] : local)
            if (!payloadIds.count(id))
                FUZZ_CHECK(ItemRepository::fetch(db, id) == *item);

        Statement orphans = db.prepare("PRAGMA foreign_key_check");
        FUZZ_CHECK(!orphans.step());
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Baseline baseline = readBaseline();

    std::optional<BackupPayload> payload;
    try {
        payload = BackupPayload::decode({data, size});
    } catch (const BackupPayloadError&) {
        return 0;
    }

    // What decodes, the encoder writes back in a form that decodes the same.
    const SecretBytes encoded = payload->encode();
    FUZZ_CHECK(BackupPayload::decode(encoded.view()).encode().isEqual(encoded));

    if (valueCount(*payload) > maximumImportedValues)
        return 0;
    importWholeOrNothing(baseline, *payload, BackupMode::merge);
    importWholeOrNothing(baseline, *payload, BackupMode::replace);
    return 0;
}
