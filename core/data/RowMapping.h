#pragma once

#include "models/Project.h"
#include "models/SecretBlob.h"
#include "models/SecretItem.h"
#include "models/Tag.h"

#include <map>
#include <string>
#include <string_view>

namespace quillvane {

class Connection;
class Statement;

// Mapping between the records and their rows. Readers take the columns by
// name from the current row of any statement that selects them (`SELECT *`,
// `SELECT i.*`); writers bind every column. A value that does not decode
// (unknown kind or environment, bad metadata_json, bad timestamp) throws
// DatabaseError with code SQLITE_MISMATCH naming the row and column.

// Column positions of an items row, resolved once per statement so long
// lists do not search names row by row.
struct ItemColumns
{
    int id, kind, title, projectId, service, environment, url, username, metadataJson, favorite, expiresAt, lastUsedAt,
        createdAt, updatedAt, deletedAt;

    static ItemColumns of(const Statement& statement);
};

SecretItem readItem(const Statement& row);
SecretItem readItem(const Statement& row, const ItemColumns& columns);
void insertItem(Connection& db, const SecretItem& item);
// Writes every column, matched by id; throws RecordNotFoundError when no
// row has that id.
void updateItem(Connection& db, const SecretItem& item);

Project readProject(const Statement& row);
void insertProject(Connection& db, const Project& project);
void updateProject(Connection& db, const Project& project); // RecordNotFoundError as above

Tag readTag(const Statement& row);
void insertTag(Connection& db, const Tag& tag);

SecretBlob readBlob(const Statement& row);
void insertBlob(Connection& db, const SecretBlob& blob);

// metadata_json: a compact JSON object, keys sorted; "{}" when empty.
std::string encodeMetadata(const std::map<std::string, std::string>& metadata);
// Throws DatabaseError (SQLITE_MISMATCH) unless `json` is an object of texts.
std::map<std::string, std::string> decodeMetadata(std::string_view json);

} // namespace quillvane
