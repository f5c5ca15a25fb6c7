/*
 * Converts model records to and from SQLite rows. Readers look up each column's index in the
 * current row and decode kind, environment, metadata and timestamps. Any value that fails to
 * decode becomes a DatabaseError with SQLITE_MISMATCH naming the table and id. Writers bind every
 * field in the order of their SQL placeholders. The update functions read the connection's change
 * count to report an id that matched nothing.
 */
#include "data/RowMapping.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/RecordNotFoundError.h"
#include "data/Statement.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace quillvane {

namespace {

// Builds messages such as: items row k1: unknown kind "x". This lets the bad row be found.
[[noreturn]] void failRow(std::string_view table, std::string_view id, std::string_view problem)
{
    throw DatabaseError(SQLITE_MISMATCH, std::string(table) + " row " + std::string(id) + ": " + std::string(problem));
}

// Keeps a missing environment as nullopt instead of mapping it to raw text.
std::optional<std::string_view> rawEnvironment(const std::optional<DeploymentEnvironment>& environment)
{
    if (!environment)
        return std::nullopt;
    return rawValue(*environment);
}

} // namespace

ItemColumns ItemColumns::of(const Statement& s)
{
    // The aggregate is filled by position, so these lookups must follow the field order of
    // ItemColumns.
    return {s.columnIndex("id"), s.columnIndex("kind"), s.columnIndex("title"), s.columnIndex("project_id"),
        s.columnIndex("service"), s.columnIndex("environment"), s.columnIndex("url"), s.columnIndex("username"),
        s.columnIndex("metadata_json"), s.columnIndex("favorite"), s.columnIndex("expires_at"),
        s.columnIndex("last_used_at"), s.columnIndex("created_at"), s.columnIndex("updated_at"),
        s.columnIndex("deleted_at")};
}

std::string encodeMetadata(const std::map<std::string, std::string>& metadata)
{
    // An empty map writes exactly "{}", which is the text decodeMetadata skips parsing for.
    if (metadata.empty())
        return "{}";
    // nlohmann keeps object keys in std::map order, and dump() is compact.
    return nlohmann::json(metadata).dump();
}

std::map<std::string, std::string> decodeMetadata(std::string_view json)
{
    std::map<std::string, std::string> metadata;
    // Only the exact text "{}" takes this shortcut. "{ }" and other spellings still go through the
    // parser.
    if (json == "{}")
        return metadata; // nearly every row: skip the parser
    // With exceptions off, malformed JSON yields a discarded value. Syntax errors and non-objects
    // such as [] therefore end in the same DatabaseError.
    const auto parsed = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        throw DatabaseError(SQLITE_MISMATCH, "metadata_json is not a JSON object");
    for (const auto& [key, value] : parsed.items()) {
        // Numbers, booleans, null and nested values are rejected rather than turned into text.
        if (!value.is_string())
            throw DatabaseError(SQLITE_MISMATCH, "metadata_json value of \"" + key + "\" is not text");
        metadata.emplace(key, value.get<std::string>());
    }
    return metadata;
}

SecretItem readItem(const Statement& row)
{
    // Resolves the column names for this one call. Loops over many rows should resolve ItemColumns
    // once and use the other overload.
    return readItem(row, ItemColumns::of(row));
}

SecretItem readItem(const Statement& row, const ItemColumns& c)
{
    SecretItem item;
    item.id = row.text(c.id);
    const std::string_view kind = row.textView(c.kind);
    // The kind stays a view and is copied only into the error message.
    const auto decodedKind = secretKindFromRaw(kind);
    if (!decodedKind)
        failRow("items", item.id, "unknown kind \"" + std::string(kind) + "\"");
    item.kind = *decodedKind;
    item.title = row.text(c.title);
    item.projectId = row.optionalText(c.projectId);
    item.service = row.optionalText(c.service);
    // NULL leaves environment empty. Non-null text that names no known environment fails the row.
    if (!row.isNull(c.environment)) {
        const std::string_view environment = row.textView(c.environment);
        item.environment = deploymentEnvironmentFromRaw(environment);
        if (!item.environment)
            failRow("items", item.id, "unknown environment \"" + std::string(environment) + "\"");
    }
    item.url = row.optionalText(c.url);
    item.username = row.optionalText(c.username);
    try {
        item.metadata = decodeMetadata(row.textView(c.metadataJson));
    } catch (const DatabaseError& error) {
        // Rethrows the metadata error with the row's table and id added to the message.
        failRow("items", item.id, error.what());
    }
    item.favorite = row.boolean(c.favorite);
    item.expiresAt = row.optionalTimestamp(c.expiresAt);
    item.lastUsedAt = row.optionalTimestamp(c.lastUsedAt);
    // Unlike the three optional timestamps, created_at and updated_at are read as required values.
    item.createdAt = row.timestamp(c.createdAt);
    item.updatedAt = row.timestamp(c.updatedAt);
    item.deletedAt = row.optionalTimestamp(c.deletedAt);
    return item;
}

void insertItem(Connection& db, const SecretItem& item)
{
    // Columns, placeholders and arguments match one to one. Adding a column means changing all
    // three in the same order.
    db.execute("INSERT INTO items (id, kind, title, project_id, service, environment, url, username, "
               "metadata_json, favorite, expires_at, last_used_at, created_at, updated_at, deleted_at) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        item.id, rawValue(item.kind), item.title, item.projectId, item.service, rawEnvironment(item.environment),
        item.url, item.username, encodeMetadata(item.metadata), item.favorite, item.expiresAt, item.lastUsedAt,
        item.createdAt, item.updatedAt, item.deletedAt);
}

void updateItem(Connection& db, const SecretItem& item)
{
    // id is bound last because it fills the WHERE placeholder after the SET list.
    db.execute("UPDATE items SET kind = ?, title = ?, project_id = ?, service = ?, environment = ?, url = ?, "
               "username = ?, metadata_json = ?, favorite = ?, expires_at = ?, last_used_at = ?, "
               "created_at = ?, updated_at = ?, deleted_at = ? WHERE id = ?",
        rawValue(item.kind), item.title, item.projectId, item.service, rawEnvironment(item.environment), item.url,
        item.username, encodeMetadata(item.metadata), item.favorite, item.expiresAt, item.lastUsedAt, item.createdAt,
        item.updatedAt, item.deletedAt, item.id);
    // A change count of zero after the UPDATE means no row has this id.
    if (db.changes() == 0)
        throw RecordNotFoundError("items", item.id);
}

Project readProject(const Statement& row)
{
    // Columns are found by name, so any SELECT that includes them works in any column order.
    return {row.text(row.columnIndex("id")), row.text(row.columnIndex("name")),
        row.int64(row.columnIndex("sort_order")), row.optionalText(row.columnIndex("color"))};
}

void insertProject(Connection& db, const Project& project)
{
    db.execute("INSERT INTO projects (id, name, sort_order, color) VALUES (?, ?, ?, ?)", project.id, project.name,
        project.sortOrder, project.color);
}

void updateProject(Connection& db, const Project& project)
{
    db.execute("UPDATE projects SET name = ?, sort_order = ?, color = ? WHERE id = ?", project.name, project.sortOrder,
        project.color, project.id);
    // As with items, zero changed rows means the id is unknown.
    if (db.changes() == 0)
        throw RecordNotFoundError("projects", project.id);
}

Tag readTag(const Statement& row)
{
    return {row.text(row.columnIndex("id")), row.text(row.columnIndex("name"))};
}

void insertTag(Connection& db, const Tag& tag)
{
    db.execute("INSERT INTO tags (id, name) VALUES (?, ?)", tag.id, tag.name);
}

SecretBlob readBlob(const Statement& row)
{
    // Blobs are read by column name like projects. encapsulated_key and ciphertext are read with
    // blob() rather than as text.
    return {row.text(row.columnIndex("id")), row.text(row.columnIndex("item_id")), row.text(row.columnIndex("field")),
        row.int64(row.columnIndex("slot")), row.blob(row.columnIndex("encapsulated_key")),
        row.blob(row.columnIndex("ciphertext")), row.timestamp(row.columnIndex("created_at"))};
}

void insertBlob(Connection& db, const SecretBlob& blob)
{
    // Binds each blob field in the order of the column list.
    db.execute("INSERT INTO secret_blobs (id, item_id, field, slot, encapsulated_key, ciphertext, created_at) "
               "VALUES (?, ?, ?, ?, ?, ?, ?)",
        blob.id, blob.itemId, blob.field, blob.slot, blob.encapsulatedKey, blob.ciphertext, blob.createdAt);
}

} // namespace quillvane
