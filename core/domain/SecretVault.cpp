/*
 * Implements the vault's operations. Sealing and opening run outside any transaction, and each
 * operation's database changes run as one write on the database queue. Sealing and opening both
 * pass the blob's own id, through HPKEEnvelope::info, as the value's context. Helpers inside those
 * writes check that an item exists and bump its updated_at.
 */
#include "domain/SecretVault.h"

#include "crypto/HPKEEnvelope.h"
#include "data/DatabaseQueue.h"
#include "data/ItemRepository.h"
#include "data/RowMapping.h"
#include "domain/StaleReminderMarkers.h"
#include "models/Identifier.h"
#include "models/VaultError.h"

#include <chrono>
#include <stdexcept>

namespace quillvane {

namespace {

// Throws itemNotFound when no row has the id; callers run it first in their write, so nothing has
// changed by then.
void requireItem(Connection& db, const std::string& itemId)
{
    Statement find = db.prepare("SELECT 1 FROM items WHERE id = ?");
    find.bind(itemId);
    if (!find.step())
        throw VaultError::itemNotFound(itemId);
}

// Changes only updated_at; an unknown id updates no row and raises nothing.
void touchItem(Connection& db, const std::string& itemId, Timestamp now)
{
    db.execute("UPDATE items SET updated_at = ? WHERE id = ?", now, itemId);
}

} // namespace

SecretVault::SecretVault(AppDatabase database, std::shared_ptr<SecretSealing> sealer, Clock clock)
    : m_database(std::move(database))
    , m_sealer(std::move(sealer))
    , m_clock(std::move(clock))
{
    // Checked here so that no later call dereferences a null sealer or an empty clock.
    if (!m_sealer || !m_clock)
        throw std::invalid_argument("SecretVault needs a sealer and a clock.");
}

SecretBlob SecretVault::sealBlob(const std::string& itemId, const std::string& field, std::int64_t slot,
                                 std::span<const std::uint8_t> plaintext, Timestamp createdAt)
{
    SecretBlob blob;
    // The id is drawn before sealing because the sealing context is derived from it.
    blob.id = newIdentifier();
    SealedSecret sealed = m_sealer->seal(plaintext, HPKEEnvelope::info(blob.id));
    blob.itemId = itemId;
    blob.field = field;
    blob.slot = slot;
    blob.encapsulatedKey = std::move(sealed.encapsulatedKey);
    blob.ciphertext = std::move(sealed.ciphertext);
    blob.createdAt = createdAt;
    return blob;
}

SecretBytes SecretVault::openBlob(const SecretBlob& blob)
{
    return m_sealer->open(SealedSecret{blob.encapsulatedKey, blob.ciphertext}, HPKEEnvelope::info(blob.id));
}

void SecretVault::create(const SecretItem& item, const std::vector<std::string>& tags, const SecretFields& secrets)
{
    const Timestamp now = m_clock();
    std::vector<SecretBlob> blobs;
    blobs.reserve(secrets.size());
    // Every field becomes slot 0, and all of them share the one timestamp taken above.
    for (const auto& [field, value] : secrets)
        blobs.push_back(sealBlob(item.id, field, 0, value.view(), now));

    m_database.dbQueue()->write([&](Connection& db) {
        // The item row goes in first, before the tag links and blob rows that carry its id.
        insertItem(db, item);
        ItemRepository::setTags(tags, item.id, db);
        for (const SecretBlob& blob : blobs)
            insertBlob(db, blob);
    });
}

void SecretVault::updateMetadata(const SecretItem& item, const std::vector<std::string>& tags)
{
    SecretItem updated = item;
    // The clock is read outside the transaction; the caller's item is copied, so its own updatedAt
    // stays as it was.
    updated.updatedAt = m_clock();
    m_database.dbQueue()->write([&](Connection& db) {
        updateItem(db, updated); // throws for a vanished row, before any tag is created
        ItemRepository::setTags(tags, updated.id, db);
    });
}

void SecretVault::setSecret(const std::string& itemId, const std::string& field, const SecretBytes& value)
{
    const Timestamp now = m_clock();
    const SecretBlob blob = sealBlob(itemId, field, 0, value.view(), now);
    m_database.dbQueue()->write([&](Connection& db) {
        requireItem(db, itemId);
        // Removing the old slot 0 row first keeps a single current row per field when the new one
        // is inserted.
        db.execute("DELETE FROM secret_blobs WHERE item_id = ? AND field = ? AND slot = 0", itemId, field);
        insertBlob(db, blob);
        touchItem(db, itemId, now);
    });
}

void SecretVault::rotate(const std::string& itemId, const std::string& field, const SecretBytes& newValue)
{
    const Timestamp now = m_clock();
    const SecretBlob blob = sealBlob(itemId, field, 0, newValue.view(), now);
    m_database.dbQueue()->write([&](Connection& db) {
        requireItem(db, itemId);
        // Make room: the value in the last history slot goes.
        db.execute("DELETE FROM secret_blobs WHERE item_id = ? AND field = ? AND slot >= ?", itemId, field,
                   SecretBlob::historyLimit);
        // Shift 0...4 to 1...5 in two steps through negative slots, so that
        // UNIQUE (item_id, field, slot) holds after every single row update
        // whatever order SQLite visits the rows in.
        db.execute("UPDATE secret_blobs SET slot = -(slot + 1) WHERE item_id = ? AND field = ?", itemId, field);
        // Example: rows at slots 0, 1 and 2 become -1, -2 and -3, then 1, 2 and 3, which leaves
        // slot 0 free.
        db.execute("UPDATE secret_blobs SET slot = -slot WHERE item_id = ? AND field = ? AND slot < 0", itemId,
                   field);
        // Inserted only after the shift, so the new row is the only one at slot 0.
        insertBlob(db, blob);
        touchItem(db, itemId, now);
    });
}

void SecretVault::setExpiry(const std::string& itemId, std::optional<Timestamp> expiresAt)
{
    const Timestamp now = m_clock();
    m_database.dbQueue()->write([&](Connection& db) {
        requireItem(db, itemId);
        db.execute("UPDATE items SET expires_at = ?, updated_at = ? WHERE id = ?", expiresAt, now, itemId);
    });
}

void SecretVault::deleteSecret(const std::string& itemId, const std::string& field)
{
    const Timestamp now = m_clock();
    m_database.dbQueue()->write([&](Connection& db) {
        // This delete has no requireItem check, so an unknown item changes nothing and throws
        // nothing.
        db.execute("DELETE FROM secret_blobs WHERE item_id = ? AND field = ?", itemId, field);
        // updated_at moves even when the field had no rows, as long as the item exists.
        touchItem(db, itemId, now);
    });
}

SecretBytes SecretVault::reveal(const std::string& itemId, const std::string& field, std::int64_t slot)
{
    // The row is copied out of the read transaction, which ends before the sealer is asked to open
    // it.
    std::optional<SecretBlob> blob = m_database.dbQueue()->read([&](Connection& db) -> std::optional<SecretBlob> {
        Statement find = db.prepare("SELECT * FROM secret_blobs WHERE item_id = ? AND field = ? AND slot = ?");
        find.bind(itemId, field, slot);
        if (!find.step())
            return std::nullopt;
        return readBlob(find);
    });
    // Raised before openBlob, so a missing slot never triggers a prompt.
    if (!blob)
        throw VaultError::secretNotFound(itemId, field, slot);

    // Outside any transaction: this is where the user may be asked.
    SecretBytes plaintext = openBlob(*blob);
    // Only the current value counts as use. Should the stamp fail, the
    // plaintext is wiped on the way out with the exception.
    if (slot == 0) {
        // The time is read after opening, so the stamp falls after any authentication the user
        // went through.
        const Timestamp now = m_clock();
        // A separate write: if the item vanished after the read, this updates no row and the
        // plaintext is still returned.
        m_database.dbQueue()->write(
            [&](Connection& db) { db.execute("UPDATE items SET last_used_at = ? WHERE id = ?", now, itemId); });
    }
    return plaintext;
}

void SecretVault::beginAuthenticationSession()
{
    // Starts the sealer's authentication session, which lets later opens reuse one authentication.
    m_sealer->beginAuthenticationSession();
}

void SecretVault::endAuthenticationSession() noexcept
{
    m_sealer->endAuthenticationSession();
}

SealingBatch SecretVault::beginBatch()
{
    // Hands back the sealer's batch handle; the batch lasts until that handle ends.
    return m_sealer->beginBatch();
}

void SecretVault::moveToTrash(const std::string& itemId)
{
    const Timestamp now = m_clock();
    m_database.dbQueue()->write([&](Connection& db) {
        requireItem(db, itemId);
        // Only deleted_at changes, so trashing an item again resets the date its Trash age counts
        // from.
        db.execute("UPDATE items SET deleted_at = ? WHERE id = ?", now, itemId);
    });
}

void SecretVault::restore(const std::string& itemId)
{
    m_database.dbQueue()->write([&](Connection& db) {
        requireItem(db, itemId);
        db.execute("UPDATE items SET deleted_at = NULL WHERE id = ?", itemId);
    });
}

void SecretVault::purge(const std::string& itemId)
{
    m_database.dbQueue()->write([&](Connection& db) {
        requireItem(db, itemId);
        // The markers are purged after the item row is gone and inside the same transaction, so
        // markers orphaned by this delete are included.
        db.execute("DELETE FROM items WHERE id = ?", itemId);
        purgeStaleReminderMarkers(db);
    });
}

std::int64_t SecretVault::purgeTrash(std::int64_t olderThanDays, Timestamp now)
{
    // Example: olderThanDays 30 gives a cutoff of now minus 2,592,000 seconds; a negative count
    // puts the cutoff after now.
    const Timestamp cutoff = now - std::chrono::seconds(olderThanDays * 86'400);
    return m_database.dbQueue()->write([&](Connection& db) {
        db.execute("DELETE FROM items WHERE deleted_at IS NOT NULL AND deleted_at <= ?", cutoff);
        // Read right after the DELETE, before the marker purge runs its own statement on the same
        // connection.
        const std::int64_t deleted = db.changes();
        purgeStaleReminderMarkers(db);
        return deleted;
    });
}

} // namespace quillvane
