#pragma once

#include "data/ItemQuery.h"
#include "data/Observation.h"
#include "models/SecretBlob.h"
#include "models/SecretItem.h"
#include "models/Tag.h"
#include "models/Timestamp.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillvane {

class Connection;
class DatabaseQueue;

// Every question about items that needs no secret value, and the two small
// item updates. Each call is one transaction; the static forms run inside
// the caller's. Database errors pass through unchanged.
class ItemRepository
{
public:
    explicit ItemRepository(std::shared_ptr<DatabaseQueue> dbQueue, Clock clock = systemClock());

    // By id, Trash included.
    std::optional<SecretItem> fetch(const std::string& id) const;
    std::vector<SecretItem> fetch(const ItemQuery& query, Timestamp now) const;
    // The query's list now and after every commit that changed a table it
    // read; each delivery uses the clock's current time.
    Observation<std::vector<SecretItem>> observation(const ItemQuery& query) const;
    // Ordered by name, ASCII case ignored.
    std::vector<Tag> tags(const std::string& itemId) const;
    // Ordered by field, then slot.
    std::vector<SecretBlob> blobs(const std::string& itemId) const;
    // Leaves updated_at alone; an unknown id changes nothing.
    void setFavorite(bool favorite, const std::string& itemId) const;
    // Marks code `position` used at `usedAt` (a mark already there keeps
    // its date) or, without a date, unused, reading and writing the record
    // in one transaction so that a mark set meanwhile is kept. Stamps
    // updated_at. False, changing nothing, for an unknown id.
    bool markRecoveryCode(const std::string& itemId, std::int64_t position, std::optional<Timestamp> usedAt) const;

    // Links the item to exactly the named tags, creating missing ones. Names
    // are trimmed of spaces and tabs; empty ones are dropped; a name equal
    // to an existing tag's apart from ASCII case reuses that tag. Runs in
    // the caller's write transaction.
    static void setTags(const std::vector<std::string>& names, const std::string& itemId, Connection& db);

    static std::optional<SecretItem> fetch(Connection& db, const std::string& id);
    static std::vector<SecretItem> fetch(Connection& db, const ItemQuery& query, Timestamp now);
    static std::vector<Tag> tags(Connection& db, const std::string& itemId);
    static std::vector<SecretBlob> blobs(Connection& db, const std::string& itemId);

    // The list statement of a scope and sort, before search filtering.
    static std::string listStatement(const ItemQuery::Scope& scope, ItemQuery::Sort sort);

    const std::shared_ptr<DatabaseQueue>& dbQueue() const noexcept { return m_dbQueue; }

private:
    std::shared_ptr<DatabaseQueue> m_dbQueue;
    Clock m_clock;
};

} // namespace quillvane
