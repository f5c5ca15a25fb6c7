/*
 * Lists, renames and deletes rows of the tags table. Each instance method runs one statement
 * through the shared queue. The static all(db) serves both the one-shot read and the observation.
 */
#include "data/TagRepository.h"

#include "data/DatabaseQueue.h"
#include "data/RowMapping.h"

namespace quillvane {

TagRepository::TagRepository(std::shared_ptr<DatabaseQueue> dbQueue)
    : m_dbQueue(std::move(dbQueue))
{
}

std::vector<Tag> TagRepository::all(Connection& db)
{
    // COLLATE NOCASE sorts by name with ASCII case ignored, so "apple" and "Apple" sort together.
    Statement statement = db.prepare("SELECT * FROM tags ORDER BY name COLLATE NOCASE");
    std::vector<Tag> tags;
    while (statement.step())
        tags.push_back(readTag(statement));
    return tags;
}

std::vector<Tag> TagRepository::all() const
{
    return m_dbQueue->read([](Connection& db) { return all(db); });
}

Observation<std::vector<Tag>> TagRepository::observation() const
{
    // The fetch captures nothing, so it holds no reference to this repository.
    return Observation<std::vector<Tag>>([](Connection& db) { return all(db); });
}

void TagRepository::rename(const std::string& id, const std::string& name) const
{
    m_dbQueue->write([&](Connection& db) { db.execute("UPDATE tags SET name = ? WHERE id = ?", name, id); });
}

void TagRepository::remove(const std::string& id) const
{
    m_dbQueue->write([&](Connection& db) { db.execute("DELETE FROM tags WHERE id = ?", id); });
}

} // namespace quillvane
