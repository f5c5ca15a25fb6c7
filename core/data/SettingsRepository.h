#pragma once

#include <memory>
#include <optional>
#include <string>

namespace quillvane {

class DatabaseQueue;

// Text key/value pairs of the `settings` table. Each call is one
// transaction. Absent and deleted mean the same to every reader.
class SettingsRepository
{
public:
    explicit SettingsRepository(std::shared_ptr<DatabaseQueue> dbQueue);

    std::optional<std::string> get(const std::string& key) const;
    // Inserts or overwrites; no value deletes the row.
    void set(const std::string& key, const std::optional<std::string>& value);

    const std::shared_ptr<DatabaseQueue>& dbQueue() const noexcept { return m_dbQueue; }

private:
    std::shared_ptr<DatabaseQueue> m_dbQueue;
};

} // namespace quillvane
