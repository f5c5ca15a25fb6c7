#pragma once

#include "data/Observation.h"
#include "models/Project.h"

#include <memory>
#include <string>
#include <vector>

namespace quillvane {

class DatabaseQueue;

// Projects, listed by sortOrder then name (ASCII case ignored). Each call is
// one transaction; database errors pass through unchanged.
class ProjectRepository
{
public:
    explicit ProjectRepository(std::shared_ptr<DatabaseQueue> dbQueue);

    std::vector<Project> all() const;
    Observation<std::vector<Project>> observation() const;
    // The project with that name in any ASCII case, or a new one at the end
    // of the list. Finds and creates in one transaction.
    Project findOrCreate(const std::string& name) const;
    // Whole row by id: throws RecordNotFoundError for an unknown id, and
    // DatabaseError (SQLITE_CONSTRAINT_UNIQUE) for a name already taken.
    void update(const Project& project) const;
    // Items of the project stay, without a project. Unknown ids are ignored.
    void remove(const std::string& id) const;

    static std::vector<Project> all(Connection& db);
    // findOrCreate inside the caller's write transaction (backup restore).
    static Project findOrCreate(Connection& db, const std::string& name);

    const std::shared_ptr<DatabaseQueue>& dbQueue() const noexcept { return m_dbQueue; }

private:
    std::shared_ptr<DatabaseQueue> m_dbQueue;
};

} // namespace quillvane
