/*
 * Builds and runs the SQL that lists and reads items, their tags and blobs, and makes the small
 * item updates. Static forms take a Connection and run inside the caller's transaction, and each
 * member form wraps one of them in a single DatabaseQueue read or write. listStatement assembles a
 * list query from the scope and sort, and bindScope binds at most one argument. Rows are read
 * through ItemColumns; a non-blank search filters rows in C++ through ItemSearch instead of in
 * SQL. observation captures the query and clock by value, so every refetch filters against the
 * time of that fetch.
 */
#include "data/ItemRepository.h"

#include "data/DatabaseQueue.h"
#include "data/ItemSearch.h"
#include "data/RowMapping.h"
#include "data/TextFolder.h"
#include "models/UnicodeText.h"
#include "models/Identifier.h"
#include "models/VaultError.h"

#include <chrono>
#include <set>

namespace quillvane {

namespace {

// NOCASE folds only ASCII letters, so titles differing in the case of other letters do not compare
// equal.
constexpr std::string_view byTitle = " ORDER BY i.title COLLATE NOCASE";
// SQLite sorts NULL lowest, so under DESC never-used items come last, and title breaks ties.
constexpr std::string_view byLastUse = " ORDER BY i.last_used_at DESC, i.title COLLATE NOCASE";

// Binds the one placeholder listStatement adds for the expiring, kind, project and tag scopes.
void bindScope(Statement& statement, const ItemQuery::Scope& scope, Timestamp now)
{
    using Case = ItemQuery::Scope::Case;
    switch (scope.type()) {
    // The cutoff is now plus whole days in seconds; for example, withinDays 7 binds now + 604800
    // s, and already-expired items pass because the test is expires_at <= cutoff.
    case Case::expiring: statement.bind(now + std::chrono::seconds(scope.withinDays() * 86'400)); break;
    case Case::kind: statement.bind(rawValue(scope.secretKind())); break;
    case Case::project:
    case Case::tag: statement.bind(scope.identifier()); break;
    default: statement.bind(); break;
    }
}

} // namespace

ItemRepository::ItemRepository(std::shared_ptr<DatabaseQueue> dbQueue, Clock clock)
    : m_dbQueue(std::move(dbQueue))
    , m_clock(std::move(clock))
{
}

std::string ItemRepository::listStatement(const ItemQuery::Scope& scope, ItemQuery::Sort sort)
{
    using Case = ItemQuery::Scope::Case;
    std::string sql = "SELECT i.* FROM items i WHERE ";
    // Trash is the only scope that keeps deleted items, and it adds no other filter.
    if (scope.type() == Case::trash) {
        sql += "i.deleted_at IS NOT NULL";
    } else {
        sql += "i.deleted_at IS NULL";
        switch (scope.type()) {
        case Case::favorites: sql += " AND i.favorite = 1"; break;
        case Case::recent: sql += " AND i.last_used_at IS NOT NULL"; break;
        case Case::expiring: sql += " AND i.expires_at IS NOT NULL AND i.expires_at <= ?"; break;
        case Case::kind: sql += " AND i.kind = ?"; break;
        case Case::project: sql += " AND i.project_id = ?"; break;
        case Case::tag:
            sql += " AND EXISTS (SELECT 1 FROM item_tags it WHERE it.item_id = i.id AND it.tag_id = ?)";
            break;
        case Case::all:
        case Case::trash: break;
        }
    }
    // The requested sort is never consulted for this scope.
    if (scope.type() == Case::recent) {
        sql += byLastUse; // recent items always come most recent first
        return sql;
    }
    switch (sort) {
    case ItemQuery::Sort::title: sql += byTitle; break;
    case ItemQuery::Sort::lastUsed: sql += byLastUse; break;
    case ItemQuery::Sort::created: sql += " ORDER BY i.created_at DESC"; break;
    // expires_at IS NULL is 0 for dated items and 1 for undated ones, so dated items come first,
    // soonest first, and undated ones follow by title.
    case ItemQuery::Sort::expires: sql += " ORDER BY i.expires_at IS NULL, i.expires_at, i.title COLLATE NOCASE"; break;
    }
    return sql;
}

std::optional<SecretItem> ItemRepository::fetch(Connection& db, const std::string& id)
{
    Statement statement = db.prepare("SELECT * FROM items WHERE id = ?");
    statement.bind(id);
    if (!statement.step())
        return std::nullopt;
    return readItem(statement);
}

std::vector<SecretItem> ItemRepository::fetch(Connection& db, const ItemQuery& query, Timestamp now)
{
    // Connection::prepare caches statements by SQL text, so each scope and sort combination is
    // compiled once.
    Statement statement = db.prepare(listStatement(query.scope, query.sort));
    bindScope(statement, query.scope, now);
    // Column positions are resolved once from the statement and reused for every row.
    const ItemColumns columns = ItemColumns::of(statement);
    std::vector<SecretItem> items;

    // A search of only whitespace counts as no search.
    const std::string_view search = unicode::trimWhitespace(query.search);
    if (search.empty()) {
        while (statement.step())
            items.push_back(readItem(statement, columns));
        return items;
    }
    // Rows are filtered one by one as they come from SQL, so matches keep the statement's order.
    ItemSearch filter(db, search);
    while (statement.step())
        if (filter.matches(statement, columns))
            items.push_back(readItem(statement, columns));
    return items;
}

std::vector<Tag> ItemRepository::tags(Connection& db, const std::string& itemId)
{
    Statement statement = db.prepare("SELECT t.* FROM tags t JOIN item_tags it ON it.tag_id = t.id\n"
                                     "WHERE it.item_id = ? ORDER BY t.name COLLATE NOCASE");
    statement.bind(itemId);
    std::vector<Tag> tags;
    while (statement.step())
        tags.push_back(readTag(statement));
    return tags;
}

std::vector<SecretBlob> ItemRepository::blobs(Connection& db, const std::string& itemId)
{
    Statement statement = db.prepare("SELECT * FROM secret_blobs WHERE item_id = ? ORDER BY field, slot");
    statement.bind(itemId);
    std::vector<SecretBlob> blobs;
    while (statement.step())
        blobs.push_back(readBlob(statement));
    return blobs;
}

std::optional<SecretItem> ItemRepository::fetch(const std::string& id) const
{
    return m_dbQueue->read([&](Connection& db) { return fetch(db, id); });
}

std::vector<SecretItem> ItemRepository::fetch(const ItemQuery& query, Timestamp now) const
{
    return m_dbQueue->read([&](Connection& db) { return fetch(db, query, now); });
}

Observation<std::vector<SecretItem>> ItemRepository::observation(const ItemQuery& query) const
{
    return Observation<std::vector<SecretItem>>(
        [query, clock = m_clock](Connection& db) { return fetch(db, query, clock()); });
}

std::vector<Tag> ItemRepository::tags(const std::string& itemId) const
{
    return m_dbQueue->read([&](Connection& db) { return tags(db, itemId); });
}

std::vector<SecretBlob> ItemRepository::blobs(const std::string& itemId) const
{
    return m_dbQueue->read([&](Connection& db) { return blobs(db, itemId); });
}

void ItemRepository::setFavorite(bool favorite, const std::string& itemId) const
{
    m_dbQueue->write(
        [&](Connection& db) { db.execute("UPDATE items SET favorite = ? WHERE id = ?", favorite, itemId); });
}

bool ItemRepository::markRecoveryCode(const std::string& itemId, std::int64_t position,
                                      std::optional<Timestamp> usedAt) const
{
    return m_dbQueue->write([&](Connection& db) {
        std::optional<SecretItem> item = fetch(db, itemId);
        if (!item)
            return false;
        // This is a copy; the stored record changes only through setUsedRecoveryCodes and
        // updateItem below.
        std::map<std::int64_t, Timestamp> marks = item->usedRecoveryCodes();
        if (usedAt)
            marks.try_emplace(position, *usedAt);
        else
            marks.erase(position);
        item->setUsedRecoveryCodes(marks);
        // The repository clock stamps updatedAt, independent of usedAt.
        item->updatedAt = m_clock();
        updateItem(db, *item);
        return true;
    });
}

void ItemRepository::setTags(const std::vector<std::string>& names, const std::string& itemId, Connection& db)
{
    // Old links are removed first, so an empty names list unlinks every tag.
    db.execute("DELETE FROM item_tags WHERE item_id = ?", itemId);

    std::vector<std::string_view> wanted;
    // The views point into names, which outlives this call. seen compares exactly, so "Work" and
    // "work" both pass here and meet at the lookup.
    std::set<std::string_view> seen;
    for (const std::string& name : names) {
        const std::string_view trimmed = unicode::trimWhitespace(name);
        if (!trimmed.empty() && seen.insert(trimmed).second)
            wanted.push_back(trimmed);
    }

    std::set<std::string> linked;
    for (const std::string_view name : wanted) {
        std::optional<std::string> tagId;
        {
            // The lookup ignores ASCII case and takes one row if several tags match.
            Statement find = db.prepare("SELECT id FROM tags WHERE name = ? COLLATE NOCASE LIMIT 1");
            find.bind(name);
            if (find.step())
                tagId = find.text(0);
        }
        // A created tag keeps the trimmed name with its case as given.
        if (!tagId) {
            tagId = newIdentifier();
            insertTag(db, Tag{*tagId, std::string(name)});
        }
        // Two names differing only in ASCII case resolve to one tag.
        if (linked.insert(*tagId).second)
            db.execute("INSERT INTO item_tags (item_id, tag_id) VALUES (?, ?)", itemId, *tagId);
    }
}

} // namespace quillvane
