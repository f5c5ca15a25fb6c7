#include "domain/VaultBackup.h"

#include "crypto/BackupCrypto.h"
#include "crypto/BackupError.h"
#include "crypto/CharacterCount.h"
#include "data/DatabaseQueue.h"
#include "data/ItemRepository.h"
#include "data/ProjectRepository.h"
#include "data/RowMapping.h"
#include "domain/BackupCancelled.h"
#include "domain/BackupOperationError.h"
#include "domain/SecretVault.h"
#include "domain/StaleReminderMarkers.h"

#include <algorithm>
#include <map>

namespace quillvane {

namespace {

// Everything a snapshot reads, taken in one read transaction.
struct StoredVault
{
    std::vector<SecretItem> items; // by title, byte-wise
    std::vector<Project> projects;
    std::map<std::string, std::vector<std::string>> tagNames; // item id -> names by name
    std::map<std::string, std::vector<SecretBlob>> blobs;     // item id -> rows by field, slot
};

StoredVault readVault(Connection& db)
{
    StoredVault stored;
    {
        Statement items = db.prepare("SELECT * FROM items ORDER BY title");
        const ItemColumns columns = ItemColumns::of(items);
        while (items.step())
            stored.items.push_back(readItem(items, columns));
    }
    stored.projects = ProjectRepository::all(db);
    {
        Statement tags =
            db.prepare("SELECT it.item_id, t.name FROM item_tags it JOIN tags t ON t.id = it.tag_id ORDER BY t.name");
        while (tags.step())
            stored.tagNames[tags.text(0)].push_back(tags.text(1));
    }
    {
        Statement blobs = db.prepare("SELECT * FROM secret_blobs ORDER BY item_id, field, slot");
        while (blobs.step()) {
            SecretBlob blob = readBlob(blobs);
            stored.blobs[blob.itemId].push_back(std::move(blob));
        }
    }
    return stored;
}

// Backup project name -> local project id, filled while the backup's
// projects are found or created. Names match there ignoring ASCII case, so
// an item whose project name differs from the local one only in case is
// still attached to it rather than left without a project.
using MatchedProjects = std::map<std::string, std::string>;

std::optional<std::string> localProjectId(const std::optional<std::string>& projectName,
                                          const std::map<std::string, std::string>& localByName,
                                          const MatchedProjects& matched)
{
    if (!projectName)
        return std::nullopt;
    if (const auto exact = localByName.find(*projectName); exact != localByName.end())
        return exact->second;
    if (const auto found = matched.find(*projectName); found != matched.end())
        return found->second;
    return std::nullopt;
}

void throwIfCancelled(const BackupControl& control)
{
    if (control.cancellation && control.cancellation->isCancelled())
        throw BackupCancelled();
}

// The value-by-value side of BackupControl.
class ValueProgress
{
public:
    ValueProgress(const BackupControl& control, std::int64_t total)
        : m_control(control)
        , m_total(total)
    {
        report();
    }

    // Before each value: a cancelled operation stops here.
    void next() const { throwIfCancelled(m_control); }
    void done()
    {
        ++m_done;
        report();
    }

private:
    void report() const
    {
        if (m_control.progress)
            m_control.progress(m_done, m_total);
    }

    const BackupControl& m_control;
    const std::int64_t m_total;
    std::int64_t m_done = 0;
};

} // namespace

BackupPayload VaultBackup::snapshot(SecretVault& vault, const BackupControl& control)
{
    throwIfCancelled(control);
    StoredVault stored = vault.database().dbQueue()->read(readVault);

    std::map<std::string, std::string> projectNames;
    for (const Project& project : stored.projects)
        projectNames.emplace(project.id, project.name);

    // One prompt for the whole export; a refusal ends it here.
    vault.beginAuthenticationSession();
    // One TPM session for every value rather than one each.
    const SealingBatch batch = vault.beginBatch();
    std::int64_t valueCount = 0;
    for (const auto& [itemId, blobs] : stored.blobs)
        valueCount += std::int64_t(blobs.size());
    ValueProgress progress(control, valueCount);

    BackupPayload payload;
    payload.items.reserve(stored.items.size());
    for (SecretItem& item : stored.items) {
        BackupPayload::Item entry;
        if (item.projectId)
            if (const auto name = projectNames.find(*item.projectId); name != projectNames.end())
                entry.projectName = name->second;
        if (auto tags = stored.tagNames.find(item.id); tags != stored.tagNames.end())
            entry.tags = std::move(tags->second);
        if (const auto blobs = stored.blobs.find(item.id); blobs != stored.blobs.end()) {
            entry.secrets.reserve(blobs->second.size());
            for (const SecretBlob& blob : blobs->second) {
                progress.next();
                entry.secrets.push_back({blob.field, blob.slot, vault.openBlob(blob), blob.createdAt});
                progress.done();
            }
        }
        entry.item = std::move(item);
        payload.items.push_back(std::move(entry));
    }
    payload.version = BackupPayload::currentVersion;
    payload.exportedAt = vault.now();
    payload.projects = std::move(stored.projects);
    return payload;
}

std::vector<std::uint8_t> VaultBackup::exportBackup(SecretVault& vault, std::string_view passphrase,
                                                   const BackupControl& control)
{
    try {
        // The same rule encryption applies, checked before the user is asked
        // to authenticate and every value is opened for nothing.
        if (userPerceivedCharacterCount(passphrase) < BackupCrypto::minimumPassphraseLength)
            throw BackupError::passphraseTooShort();
        const BackupPayload payload = snapshot(vault, control);
        // Last chance before the key derivation, which cannot be stopped.
        throwIfCancelled(control);
        // Wiped when it goes, whether encryption succeeds or throws.
        const SecretBytes json = payload.encode();
        return BackupCrypto::encrypt(json, passphrase, std::int64_t(payload.items.size()), payload.exportedAt);
    } catch (const std::exception& error) {
        throw BackupExportError(error);
    }
}

ImportSummary VaultBackup::importBackup(std::span<const std::uint8_t> file, std::string_view passphrase,
                                        BackupMode mode, SecretVault& vault, const BackupControl& control)
{
    try {
        throwIfCancelled(control);
        // Both plaintexts (the JSON and the decoded payload) are wiped on
        // every way out of this block.
        const SecretBytes json = BackupCrypto::decrypt(file, passphrase);
        const BackupPayload payload = BackupPayload::decode(json.view());
        return restore(payload, mode, vault, control);
    } catch (const std::exception& error) {
        throw BackupImportError(error);
    }
}

ImportSummary VaultBackup::restore(const BackupPayload& payload, BackupMode mode, SecretVault& vault,
                                   const BackupControl& control)
{
    // A payload built in code meets the decoder's rules too.
    payload.validate();
    // Seal everything, skipped items too, before the database is touched: a
    // sealing failure or a cancellation then changes nothing, and no prompt
    // or slow key work happens inside the transaction.
    std::int64_t valueCount = 0;
    for (const BackupPayload::Item& entry : payload.items)
        valueCount += std::int64_t(entry.secrets.size());
    ValueProgress progress(control, valueCount);
    const SealingBatch batch = vault.beginBatch();
    std::vector<std::vector<SecretBlob>> sealed;
    sealed.reserve(payload.items.size());
    for (const BackupPayload::Item& entry : payload.items) {
        std::vector<SecretBlob> blobs;
        blobs.reserve(entry.secrets.size());
        for (const BackupPayload::Secret& secret : entry.secrets) {
            progress.next();
            blobs.push_back(vault.sealBlob(entry.item.id, secret.field, secret.slot, secret.value.view(),
                                           secret.createdAt));
            progress.done();
        }
        sealed.push_back(std::move(blobs));
    }
    // From here on the write goes through whole or not at all.
    throwIfCancelled(control);

    std::vector<const Project*> projects;
    projects.reserve(payload.projects.size());
    for (const Project& project : payload.projects)
        projects.push_back(&project);
    std::stable_sort(projects.begin(), projects.end(),
                     [](const Project* a, const Project* b) { return a->sortOrder < b->sortOrder; });

    return vault.database().dbQueue()->write([&](Connection& db) {
        if (mode == BackupMode::replace)
            db.execute("DELETE FROM items; DELETE FROM projects; DELETE FROM tags;");

        MatchedProjects matched;
        for (const Project* project : projects) {
            Project local = ProjectRepository::findOrCreate(db, project->name);
            if (!local.color && project->color) {
                local.color = project->color;
                updateProject(db, local);
            }
            matched.emplace(project->name, local.id);
        }
        std::map<std::string, std::string> localByName;
        for (const Project& project : ProjectRepository::all(db))
            localByName.emplace(project.name, project.id);

        ImportSummary summary;
        for (std::size_t i = 0; i < payload.items.size(); ++i) {
            const BackupPayload::Item& entry = payload.items[i];
            SecretItem item = entry.item;
            item.projectId = localProjectId(entry.projectName, localByName, matched);

            const std::optional<SecretItem> local = ItemRepository::fetch(db, item.id);
            if (local && local->updatedAt >= item.updatedAt) {
                ++summary.skipped;
                continue;
            }
            if (local)
                db.execute("DELETE FROM items WHERE id = ?", item.id);
            insertItem(db, item);
            ItemRepository::setTags(entry.tags, item.id, db);
            for (const SecretBlob& blob : sealed[i])
                insertBlob(db, blob);
            ++summary.imported;
        }
        purgeStaleReminderMarkers(db);
        return summary;
    });
}

} // namespace quillvane
