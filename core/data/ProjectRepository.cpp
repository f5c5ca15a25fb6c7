/*
 * Each public method runs one static, Connection-taking function inside a single read or write
 * transaction of the shared queue. The static forms let callers already inside a transaction run
 * the same queries. findOrCreate matches names ignoring ASCII case, and otherwise appends a
 * project after the highest sort_order.
 */
#include "data/ProjectRepository.h"

#include "data/DatabaseQueue.h"
#include "data/RowMapping.h"
#include "models/Identifier.h"

namespace quillvane {

ProjectRepository::ProjectRepository(std::shared_ptr<DatabaseQueue> dbQueue)
    : m_dbQueue(std::move(dbQueue))
{
}

std::vector<Project> ProjectRepository::all(Connection& db)
{
    // NOCASE orders projects with equal sort_order by name, ignoring ASCII case.
    Statement statement = db.prepare("SELECT * FROM projects ORDER BY sort_order, name COLLATE NOCASE");
    std::vector<Project> projects;
    while (statement.step())
        projects.push_back(readProject(statement));
    return projects;
}

std::vector<Project> ProjectRepository::all() const
{
    return m_dbQueue->read([](Connection& db) { return all(db); });
}

Observation<std::vector<Project>> ProjectRepository::observation() const
{
    return Observation<std::vector<Project>>([](Connection& db) { return all(db); });
}

Project ProjectRepository::findOrCreate(Connection& db, const std::string& name)
{
    {
        Statement find = db.prepare("SELECT * FROM projects WHERE name = ? COLLATE NOCASE LIMIT 1");
        find.bind(name);
        if (find.step())
            return readProject(find);
    }
    std::int64_t position = 0;
    {
        // With no projects MAX is NULL, so COALESCE gives -1 and the first project gets 0. With
        // sort orders 0 to 4 the next one gets 5.
        Statement next = db.prepare("SELECT COALESCE(MAX(sort_order), -1) + 1 FROM projects");
        if (next.step())
            position = next.optionalInt64(0).value_or(0);
    }
    // A new project starts with no color.
    Project project{newIdentifier(), name, position, std::nullopt};
    insertProject(db, project);
    return project;
}

Project ProjectRepository::findOrCreate(const std::string& name) const
{
    return m_dbQueue->write([&](Connection& db) { return findOrCreate(db, name); });
}

void ProjectRepository::update(const Project& project) const
{
    m_dbQueue->write([&](Connection& db) { updateProject(db, project); });
}

void ProjectRepository::remove(const std::string& id) const
{
    m_dbQueue->write([&](Connection& db) { db.execute("DELETE FROM projects WHERE id = ?", id); });
}

} // namespace quillvane
