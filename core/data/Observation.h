#pragma once

#include "data/DatabaseQueue.h"
#include "data/ObservationHandle.h"
#include "data/Observer.h"

#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace quillvane {

// A description of a database observation: a fetch whose value is wanted now
// and again after every committed change to a table it read. Nothing runs
// until start(); the repositories hand these out and the caller starts them
// on its queue with its scheduler.
template <typename T>
class Observation
{
public:
    using Fetch = std::function<T(Connection&)>;

    explicit Observation(Fetch fetch)
        : m_fetch(std::move(fetch))
    {
    }

    // Fetches once, inside the caller's transaction.
    T fetch(Connection& db) const { return m_fetch(db); }

    // Starts observing. onChange receives the first value and every later
    // one through `scheduler`. If a fetch fails, onError (when given)
    // receives the error through the scheduler and the observation ends.
    // Throws std::logic_error when called from inside a function of `queue`.
    ObservationHandle start(const std::shared_ptr<DatabaseQueue>& queue, ObservationScheduler scheduler,
        std::function<void(T)> onChange, std::function<void(std::exception_ptr)> onError = {}) const
    {
        return queue->startObservation(
            std::make_shared<Observer>(std::move(scheduler), m_fetch, std::move(onChange), std::move(onError)));
    }

private:
    class Observer final : public ObserverBase
    {
    public:
        Observer(ObservationScheduler scheduler, Fetch fetch, std::function<void(T)> onChange,
            std::function<void(std::exception_ptr)> onError)
            : ObserverBase(std::move(scheduler))
            , m_fetch(std::move(fetch))
            , m_onChange(std::move(onChange))
            , m_onError(std::move(onError))
        {
        }

        std::function<void()> fetchDelivery(Connection& db) override
        {
            auto value = std::make_shared<T>(m_fetch(db));
            const auto generation = nextGeneration();
            return [self = std::static_pointer_cast<Observer>(shared_from_this()), value, generation] {
                if (self->beginDelivery(generation))
                    self->m_onChange(std::move(*value));
            };
        }

        std::function<void()> failureDelivery(std::exception_ptr error) override
        {
            const auto generation = nextGeneration();
            return [self = std::static_pointer_cast<Observer>(shared_from_this()), error, generation] {
                if (self->beginDelivery(generation) && self->m_onError)
                    self->m_onError(error);
            };
        }

    private:
        Fetch m_fetch;
        std::function<void(T)> m_onChange;
        std::function<void(std::exception_ptr)> m_onError;
    };

    Fetch m_fetch;
};

} // namespace quillvane
