/*
 * Serialises every use of one Connection and drives its transactions and change observation. run
 * begins a read or write transaction, calls the body, and commits or rolls back. After a committed
 * write it refetches each registered observer whose last region meets the changed tables. Each
 * fetch runs in its own read transaction while the queue is still held, and records the tables it
 * reads as that observer's new region. The resulting jobs go to their schedulers only after Access
 * has released the mutex.
 */
#include "data/DatabaseQueue.h"

#include <algorithm>
#include <stdexcept>

namespace quillvane {

// Holds the queue for one call. Re-entry from the owning thread would
// deadlock on the mutex, so it is refused first.
class DatabaseQueue::Access
{
public:
    explicit Access(DatabaseQueue& queue)
        : m_queue(queue)
    {
        // The check comes before locking: another thread sees a different id and simply waits on
        // the mutex below.
        if (queue.m_owner.load(std::memory_order_acquire) == std::this_thread::get_id())
            throw std::logic_error("DatabaseQueue used from inside one of its own read or write functions");
        m_lock = std::unique_lock(queue.m_mutex);
        queue.m_owner.store(std::this_thread::get_id(), std::memory_order_release);
    }
    // The destructor body runs before m_lock is destroyed, so the owner is cleared while the mutex
    // is still held.
    ~Access() { m_queue.m_owner.store(std::thread::id(), std::memory_order_release); }
    Access(const Access&) = delete;
    Access& operator=(const Access&) = delete;

private:
    DatabaseQueue& m_queue;
    std::unique_lock<std::mutex> m_lock;
};

std::shared_ptr<DatabaseQueue> DatabaseQueue::open(const std::string& path)
{
    // new is used because the constructor is private; the queue must be owned by a shared_ptr for
    // weak_from_this in startObservation.
    return std::shared_ptr<DatabaseQueue>(new DatabaseQueue(path));
}

DatabaseQueue::DatabaseQueue(const std::string& path)
    : m_connection(new Connection(path))
{
}

DatabaseQueue::~DatabaseQueue() = default;

void DatabaseQueue::run(Kind kind, Body body)
{
    // This is declared outside the block so the deliveries are scheduled after Access releases the
    // queue.
    std::vector<Delivery> deliveries;
    {
        Access access(*this);
        m_connection->begin(kind == Kind::write ? Connection::Mode::write : Connection::Mode::read);
        try {
            body(*m_connection);
        } catch (...) {
            // Nothing was committed, so the exception goes straight to the caller and no observer
            // is refreshed.
            m_connection->rollback();
            throw;
        }
        m_connection->commit();
        // Only writes collect changed tables; after a read, deliveries stays empty.
        if (kind == Kind::write)
            deliveries = refreshObservers(m_connection->takeChangedTables());
    }
    schedule(deliveries);
}

std::vector<DatabaseQueue::Delivery> DatabaseQueue::refreshObservers(const TableSet& changed)
{
    std::vector<Delivery> deliveries;
    // A write that changed no table refreshes no observer.
    if (changed.empty())
        return deliveries;
    // Affected observers are copied out under m_observersMutex so the fetches run without it;
    // removeObserver locks it again on the failure path.
    std::vector<std::shared_ptr<ObserverBase>> affected;
    {
        std::lock_guard lock(m_observersMutex);
        for (const auto& observer : m_observers)
            if (!observer->isCancelled() && observer->region().intersects(changed))
                affected.push_back(observer);
    }
    for (const auto& observer : affected) {
        // This is checked again because an observer may have been cancelled since it was selected.
        if (observer->isCancelled())
            continue;
        Delivery delivery;
        // A failed fetch still yields a delivery carrying the error, and the observer is
        // unregistered so later commits skip it.
        if (!fetchFor(observer, delivery))
            removeObserver(*observer);
        deliveries.push_back(std::move(delivery));
    }
    return deliveries;
}

bool DatabaseQueue::fetchFor(const std::shared_ptr<ObserverBase>& observer, Delivery& delivery)
{
    delivery.scheduler = &observer->scheduler();
    delivery.keepAlive = observer;
    // The connection fills this during the fetch through recordReadsInto; it replaces the
    // observer's region only when the fetch succeeds.
    TableSet region;
    try {
        m_connection->begin(Connection::Mode::read);
        m_connection->recordReadsInto(&region);
        delivery.job = observer->fetchDelivery(*m_connection);
        m_connection->commit();
    } catch (...) {
        m_connection->rollback();
        delivery.job = observer->failureDelivery(std::current_exception());
        return false;
    }
    observer->setRegion(std::move(region));
    return true;
}

ObservationHandle DatabaseQueue::startObservation(std::shared_ptr<ObserverBase> observer)
{
    // The single slot is filled whether the first fetch succeeds or reports an error.
    std::vector<Delivery> deliveries(1);
    {
        Access access(*this);
        // Registered under the same hold as the first fetch, so no commit
        // can fall between the first value and the first notification.
        if (fetchFor(observer, deliveries.front())) {
            std::lock_guard lock(m_observersMutex);
            m_observers.push_back(observer);
        }
    }
    schedule(deliveries);
    // The handle gets only a weak reference to the queue.
    return ObservationHandle(weak_from_this(), std::move(observer));
}

void DatabaseQueue::removeObserver(const ObserverBase& observer) noexcept
{
    std::lock_guard lock(m_observersMutex);
    // Observers are matched by address; an observer that is not registered leaves the list
    // unchanged.
    std::erase_if(m_observers, [&](const auto& registered) { return registered.get() == &observer; });
}

void DatabaseQueue::schedule(std::vector<Delivery>& deliveries) noexcept
{
    // Runs after the queue is released, so a scheduler that runs jobs
    // inline may use the queue from them.
    for (Delivery& delivery : deliveries)
        (*delivery.scheduler)(std::move(delivery.job));
}

} // namespace quillvane
