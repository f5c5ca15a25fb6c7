#pragma once

#include "data/TableSet.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace quillvane {

class Connection;

// Runs a delivery job where the caller wants values: the application posts
// it to its main thread, tests queue it and drain by hand. It must not
// throw, and should not run the job inline when the job uses the queue
// while a transaction of the calling thread is open.
using ObservationScheduler = std::function<void(std::function<void()>)>;

// One registered fetch, without its value type, as the queue sees it.
// Observation<T> builds the typed one; nothing else derives from it.
class ObserverBase : public std::enable_shared_from_this<ObserverBase>
{
public:
    explicit ObserverBase(ObservationScheduler scheduler)
        : m_scheduler(std::move(scheduler))
    {
    }
    virtual ~ObserverBase() = default;
    ObserverBase(const ObserverBase&) = delete;
    ObserverBase& operator=(const ObserverBase&) = delete;

    // Called by the queue, under its serialisation and inside a read
    // transaction: runs the fetch and wraps the value in a delivery job.
    virtual std::function<void()> fetchDelivery(Connection& db) = 0;
    // A job that reports the fetch's failure; the observation ends with it.
    virtual std::function<void()> failureDelivery(std::exception_ptr error) = 0;

    void cancel() noexcept { m_cancelled.store(true, std::memory_order_release); }
    bool isCancelled() const noexcept { return m_cancelled.load(std::memory_order_acquire); }
    const ObservationScheduler& scheduler() const noexcept { return m_scheduler; }

    // Tables the last fetch read; only touched under the queue's lock.
    const TableSet& region() const noexcept { return m_region; }
    void setRegion(TableSet region) { m_region = std::move(region); }

protected:
    // Numbers each fetched value; called under the queue's lock.
    std::uint64_t nextGeneration() noexcept { return ++m_generation; }

    // Whether a job may deliver: not once cancelled, and never a value
    // older than one already delivered (jobs are scheduled after the
    // queue is released, so two commits' jobs may reach a scheduler out
    // of order).
    bool beginDelivery(std::uint64_t generation)
    {
        if (isCancelled())
            return false;
        std::lock_guard lock(m_deliveryMutex);
        if (generation <= m_delivered)
            return false;
        m_delivered = generation;
        return true;
    }

private:
    ObservationScheduler m_scheduler;
    std::atomic<bool> m_cancelled{false};
    TableSet m_region;
    std::uint64_t m_generation = 0;
    std::mutex m_deliveryMutex;
    std::uint64_t m_delivered = 0;
};

} // namespace quillvane
