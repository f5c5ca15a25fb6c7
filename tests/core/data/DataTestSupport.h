/*
 * Shared helpers for the data tests. They provide fixed timestamps, ready-made items, a scheduler
 * the test drains by hand, and a throwaway directory.
 */
#pragma once

#include "data/AppDatabase.h"
#include "data/RowMapping.h"
#include "models/Identifier.h"
#include "models/SecretItem.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

namespace quillvane::testing_support {

using namespace std::chrono;

// Every test day falls in the same month, and hour defaults to noon, so at(5) and at(5, 0) are
// twelve hours apart.
inline Timestamp at(int day, int hour = 12, int minute = 0)
{
    return Timestamp{sys_days{year{2024} / March / day} + hours{hour} + minutes{minute}};
}

// Each call draws a new identifier. Both timestamps are at(1), which tests later compare updatedAt
// against.
inline SecretItem makeItem(std::string title, SecretKind kind = SecretKind::apiKey)
{
    SecretItem item;
    item.id = newIdentifier();
    item.kind = kind;
    item.title = std::move(title);
    item.createdAt = at(1);
    item.updatedAt = at(1);
    return item;
}

inline SecretItem insertItem(AppDatabase& database, SecretItem item)
{
    database.dbQueue()->write([&](Connection& db) { quillvane::insertItem(db, item); });
    return item;
}

// Holds delivery jobs until the test runs them, the way a main thread's
// event queue would.
class ManualScheduler
{
public:
    // Every copy of the returned function captures the same shared deque, so jobs it receives are
    // seen by pending and the drain methods.
    ObservationScheduler scheduler()
    {
        return [jobs = m_jobs](std::function<void()> job) { jobs->push_back(std::move(job)); };
    }
    std::size_t pending() const { return m_jobs->size(); }
    // A job queued while draining is appended and runs in the same drain, after the ones already
    // waiting.
    void drain()
    {
        while (!m_jobs->empty()) {
            auto job = std::move(m_jobs->front());
            m_jobs->pop_front();
            job();
        }
    }
    // Runs jobs in reverse arrival order, so later deliveries run before earlier ones.
    void drainNewestFirst()
    {
        while (!m_jobs->empty()) {
            auto job = std::move(m_jobs->back());
            m_jobs->pop_back();
            job();
        }
    }

private:
    std::shared_ptr<std::deque<std::function<void()>>> m_jobs = std::make_shared<std::deque<std::function<void()>>>();
};

// A fresh directory, removed with everything in it.
class TemporaryDirectory
{
public:
    // A new identifier in the name keeps separate test runs from sharing a directory.
    TemporaryDirectory()
        : m_path(std::filesystem::temp_directory_path() / ("quillvane-data-" + newIdentifier()))
    {
        std::filesystem::create_directories(m_path);
    }
    ~TemporaryDirectory()
    {
        // The error_code overload stops the destructor from throwing if removal fails.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

} // namespace quillvane::testing_support
