#pragma once

#include "data/Observation.h"
#include "models/Tag.h"

#include <memory>
#include <string>
#include <vector>

namespace quillvane {

class DatabaseQueue;

// Tags, listed by name (ASCII case ignored). Tags are created only by
// ItemRepository::setTags. Each call is one transaction; database errors
// pass through unchanged.
class TagRepository
{
public:
    explicit TagRepository(std::shared_ptr<DatabaseQueue> dbQueue);

    std::vector<Tag> all() const;
    Observation<std::vector<Tag>> observation() const;
    // The name exactly as given; a name another tag has (exactly) fails
    // with SQLITE_CONSTRAINT_UNIQUE. An unknown id changes nothing.
    void rename(const std::string& id, const std::string& name) const;
    // Its links go with it; items are otherwise untouched.
    void remove(const std::string& id) const;

    static std::vector<Tag> all(Connection& db);

    const std::shared_ptr<DatabaseQueue>& dbQueue() const noexcept { return m_dbQueue; }

private:
    std::shared_ptr<DatabaseQueue> m_dbQueue;
};

} // namespace quillvane
