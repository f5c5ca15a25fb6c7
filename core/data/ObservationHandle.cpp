/*
 * Owns one observer for the handle's lifetime and holds the queue only weakly. Destruction and
 * move-assignment both cancel the current observer, so an observer never outlives every handle
 * that owned it.
 */
#include "data/ObservationHandle.h"

#include "data/DatabaseQueue.h"
#include "data/Observer.h"

namespace quillvane {

ObservationHandle::ObservationHandle(std::weak_ptr<DatabaseQueue> queue, std::shared_ptr<ObserverBase> observer)
    : m_queue(std::move(queue))
    , m_observer(std::move(observer))
{
}

ObservationHandle& ObservationHandle::operator=(ObservationHandle&& other) noexcept
{
    // Self-move is skipped, because cancelling first would discard the observer being kept.
    if (this != &other) {
        cancel();
        m_queue = std::move(other.m_queue);
        m_observer = std::move(other.m_observer);
    }
    return *this;
}

ObservationHandle::~ObservationHandle()
{
    cancel();
}

void ObservationHandle::cancel() noexcept
{
    if (!m_observer)
        return;
    // The flag is set before unregistering, so jobs already scheduled deliver nothing.
    m_observer->cancel();
    if (const auto queue = m_queue.lock())
        queue->removeObserver(*m_observer);
    m_observer.reset();
    m_queue.reset();
}

bool ObservationHandle::isActive() const noexcept
{
    return m_observer && !m_observer->isCancelled();
}

} // namespace quillvane
