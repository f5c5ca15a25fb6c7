/*
 * Reads and writes text values of the settings table by key. Each call runs one statement inside
 * the queue's read or write function.
 */
#include "data/SettingsRepository.h"

#include "data/DatabaseQueue.h"

namespace quillvane {

SettingsRepository::SettingsRepository(std::shared_ptr<DatabaseQueue> dbQueue)
    : m_dbQueue(std::move(dbQueue))
{
}

std::optional<std::string> SettingsRepository::get(const std::string& key) const
{
    return m_dbQueue->read([&](Connection& db) -> std::optional<std::string> {
        Statement statement = db.prepare("SELECT value FROM settings WHERE key = ?");
        statement.bind(key);
        // No row means the key is unset. A row whose value is NULL makes text(0) throw instead.
        if (!statement.step())
            return std::nullopt;
        return statement.text(0);
    });
}

void SettingsRepository::set(const std::string& key, const std::optional<std::string>& value)
{
    m_dbQueue->write([&](Connection& db) {
        // The upsert keeps one row per key. An empty optional deletes the row, so get then reports
        // none.
        if (value)
            db.execute("INSERT INTO settings (key, value) VALUES (?, ?) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                key, *value);
        else
            db.execute("DELETE FROM settings WHERE key = ?", key);
    });
}

} // namespace quillvane
