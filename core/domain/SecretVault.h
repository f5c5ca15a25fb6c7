#pragma once

#include "crypto/SecretSealing.h"
#include "data/AppDatabase.h"
#include "models/SecretBlob.h"
#include "models/SecretBytes.h"
#include "models/SecretItem.h"
#include "models/Timestamp.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillvane {

// New secret values of an item: field key -> plaintext.
using SecretFields = std::map<std::string, SecretBytes>;

// Seals, stores, reveals, rotates and deletes secret values, and moves items
// to and from the Trash. The only user of the sealer: everything that seals
// or opens a vault value goes through here.
//
// Every operation is synchronous and may be called from any worker thread.
// The vault keeps no mutable state of its own (database, sealer and clock
// are fixed at construction), so it needs no lock: the database queue
// serialises the transactions, and sealers are safe to share between
// threads (the software one is immutable, the hardware one serialises its
// own key use).
// Sealing happens before an operation's write transaction and opening after
// its read, so a presence prompt never holds the database. Two concurrent
// operations therefore reach the database in the order their sealing or
// opening finishes; callers that need an order wait for one before starting
// the next. Each operation's changes are one write transaction, so a failure
// leaves nothing half done.
//
// Errors: VaultError (itemNotFound, secretNotFound); everything else (the
// sealer's, authentication, DatabaseError, RecordNotFoundError) passes
// through unchanged.
class SecretVault
{
public:
    // The sealer is shared so that the composition root can keep talking to
    // the concrete hardware sealer (authentication reuse); nothing else seals.
    SecretVault(AppDatabase database, std::shared_ptr<SecretSealing> sealer, Clock clock = systemClock());

    const AppDatabase& database() const noexcept { return m_database; }
    Timestamp now() const { return m_clock(); }

    // Inserts the item exactly as given (the caller sets id and timestamps),
    // links its tags (creating missing ones) and stores every value as slot 0.
    // Everything is sealed before the database is touched.
    void create(const SecretItem& item, const std::vector<std::string>& tags, const SecretFields& secrets);
    // Writes every column of the item with updated_at = now, and relinks its
    // tags. A vanished row throws RecordNotFoundError and changes nothing.
    void updateMetadata(const SecretItem& item, const std::vector<std::string>& tags);
    // Replaces the current value (slot 0); history slots stay as they are.
    void setSecret(const std::string& itemId, const std::string& field, const SecretBytes& value);
    // Replaces the current value and keeps the old one as slot 1; slots move
    // down by one and at most SecretBlob::historyLimit old values remain.
    void rotate(const std::string& itemId, const std::string& field, const SecretBytes& newValue);
    void setExpiry(const std::string& itemId, std::optional<Timestamp> expiresAt);
    // The field's current value and all its history. An unknown item is no error.
    void deleteSecret(const std::string& itemId, const std::string& field);
    // Opens one stored value; may ask the user to authenticate. Revealing
    // slot 0 stamps last_used_at. A missing slot throws secretNotFound
    // without asking anything.
    SecretBytes reveal(const std::string& itemId, const std::string& field, std::int64_t slot);

    void beginAuthenticationSession();
    // Also ends every open batch.
    void endAuthenticationSession() noexcept;
    // Keeps the sealer's key ready across the openBlob calls that follow,
    // until the batch ends: whole-vault work then uses one TPM session, not
    // one per value. Asks nothing; opens inside ask for presence exactly as
    // outside.
    SealingBatch beginBatch();

    // Sets deleted_at to now (again, if already trashed); updated_at stays.
    void moveToTrash(const std::string& itemId);
    // Takes the item out of the Trash; updated_at stays.
    void restore(const std::string& itemId);
    // Deletes the item for good, its tag links and values with it, and the
    // reminder markers left without an item.
    void purge(const std::string& itemId);
    // Deletes the items trashed at or before now - olderThanDays * 24 h and
    // returns how many (item rows only, not cascaded rows).
    std::int64_t purgeTrash(std::int64_t olderThanDays, Timestamp now);

    // The two steps backups build on. sealBlob seals one value under a fresh
    // blob id as row `slot` of the item's field and touches no database;
    // openBlob opens a stored row under the context of its own id.
    SecretBlob sealBlob(const std::string& itemId, const std::string& field, std::int64_t slot,
                        std::span<const std::uint8_t> plaintext, Timestamp createdAt);
    SecretBytes openBlob(const SecretBlob& blob);

private:
    AppDatabase m_database;
    std::shared_ptr<SecretSealing> m_sealer;
    Clock m_clock;
};

} // namespace quillvane
