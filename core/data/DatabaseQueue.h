#pragma once

// Quillvane's database access is its own thin layer over the SQLite C API
// (Connection, Statement, DatabaseQueue, DatabaseMigrator, Observation):
// no C++ layer packaged by Debian offers change observation, and the vault
// needs exact control of transactions and of the authorizer that
// observation and read-only reads rely on.

#include "data/Connection.h"
#include "data/ObservationHandle.h"
#include "data/Observer.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace quillvane {

// One SQLite connection whose every use is serialised: read(fn) and
// write(fn) run fn inside one transaction, one call at a time, from any
// thread. A write function that throws rolls back and the exception goes on
// to the caller. Using the queue from inside one of its own functions is a
// programming error and throws std::logic_error instead of deadlocking.
//
// Observation: after each committed write, every observer whose last fetch
// read a table the transaction changed fetches again, still under the
// queue's serialisation but outside the write function, and its new value
// goes to the observer's scheduler.
class DatabaseQueue : public std::enable_shared_from_this<DatabaseQueue>
{
public:
    // Opens or creates the database file at `path` (":memory:" gives a
    // private in-memory database) with foreign keys enforced. Throws
    // DatabaseError.
    static std::shared_ptr<DatabaseQueue> open(const std::string& path);

    ~DatabaseQueue();
    DatabaseQueue(const DatabaseQueue&) = delete;
    DatabaseQueue& operator=(const DatabaseQueue&) = delete;

    // Runs fn in one read transaction; statements that would change the
    // database fail with DatabaseError (SQLITE_READONLY).
    template <typename Fn>
    auto read(Fn&& fn) -> std::invoke_result_t<Fn, Connection&>
    {
        return perform(Kind::read, std::forward<Fn>(fn));
    }

    // Runs fn in one write transaction, committed when fn returns.
    template <typename Fn>
    auto write(Fn&& fn) -> std::invoke_result_t<Fn, Connection&>
    {
        return perform(Kind::write, std::forward<Fn>(fn));
    }

    // Registers the observer, fetches its first value and schedules it.
    // Observation<T>::start is the typed way in.
    ObservationHandle startObservation(std::shared_ptr<ObserverBase> observer);
    void removeObserver(const ObserverBase& observer) noexcept;

private:
    enum class Kind { read, write };

    // A non-owning reference to the caller's function, so no allocation.
    class Body
    {
    public:
        template <typename F>
        explicit Body(F& function)
            : m_object(&function)
            , m_call([](void* object, Connection& db) { (*static_cast<F*>(object))(db); })
        {
        }
        void operator()(Connection& db) const { m_call(m_object, db); }

    private:
        void* m_object;
        void (*m_call)(void*, Connection&);
    };

    struct Delivery
    {
        const ObservationScheduler* scheduler;
        std::shared_ptr<ObserverBase> keepAlive;
        std::function<void()> job;
    };

    explicit DatabaseQueue(const std::string& path);

    template <typename Fn>
    auto perform(Kind kind, Fn&& fn) -> std::invoke_result_t<Fn, Connection&>
    {
        using Result = std::invoke_result_t<Fn, Connection&>;
        if constexpr (std::is_void_v<Result>) {
            auto call = [&](Connection& db) { std::invoke(fn, db); };
            run(kind, Body(call));
        } else {
            std::optional<Result> result;
            auto call = [&](Connection& db) { result.emplace(std::invoke(fn, db)); };
            run(kind, Body(call));
            return std::move(*result);
        }
    }

    void run(Kind kind, Body body);
    std::vector<Delivery> refreshObservers(const TableSet& changed);
    // Fetches for one observer in its own read transaction; false when the
    // fetch failed (the delivery then reports the error).
    bool fetchFor(const std::shared_ptr<ObserverBase>& observer, Delivery& delivery);
    static void schedule(std::vector<Delivery>& deliveries) noexcept;

    class Access;

    std::unique_ptr<Connection> m_connection;
    std::mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
    std::mutex m_observersMutex;
    std::vector<std::shared_ptr<ObserverBase>> m_observers;
};

} // namespace quillvane
