#pragma once

#include <memory>

namespace quillvane {

class DatabaseQueue;
class ObserverBase;

// Keeps an observation alive. Cancelling it, or letting it go out of scope,
// stops deliveries at once: jobs already handed to the scheduler but not
// yet run deliver nothing.
class [[nodiscard]] ObservationHandle
{
public:
    ObservationHandle() = default;
    ObservationHandle(std::weak_ptr<DatabaseQueue> queue, std::shared_ptr<ObserverBase> observer);
    ObservationHandle(ObservationHandle&& other) noexcept = default;
    ObservationHandle& operator=(ObservationHandle&& other) noexcept;
    ObservationHandle(const ObservationHandle&) = delete;
    ObservationHandle& operator=(const ObservationHandle&) = delete;
    ~ObservationHandle();

    void cancel() noexcept;
    bool isActive() const noexcept;

private:
    std::weak_ptr<DatabaseQueue> m_queue;
    std::shared_ptr<ObserverBase> m_observer;
};

} // namespace quillvane
