/*
 * Polls an idle-time source on an IntervalTimer and listens to session events, turning each into
 * an AutoLockPolicy event. decide fetches the policy afresh for every event, so a changed policy
 * applies from the next poll or event. It calls the lock action only when the policy agrees.
 * readIdleTime is the only reader of the source and updates the availability and source-name
 * properties on every read. start and stop manage the poll and the session subscriptions together.
 */
#include "services/IdleMonitor.h"

#include "common/AssignIfChanged.h"
#include "platform/SessionEvents.h"

#include <utility>

namespace quillvane {

IdleMonitor::IdleMonitor(std::unique_ptr<IdleTimeSource> idleTime, SessionEvents& sessionEvents,
                         PolicyProvider policy, LockAction onLock, MonotonicClock clock, QObject* parent)
    : QObject(parent)
    , m_idleTime(std::move(idleTime))
    , m_sessionEvents(&sessionEvents)
    , m_policy(std::move(policy))
    , m_onLock(std::move(onLock))
    , m_poll(pollInterval, std::move(clock), this)
{
    connect(&m_poll, &IntervalTimer::tick, this, &IdleMonitor::pollIdleTime);
}

IdleMonitor::~IdleMonitor() = default;

void IdleMonitor::start()
{
    // Stopping first drops earlier subscriptions and the running poll, so a repeated start() never
    // doubles them.
    stop();
    m_started = true;
    m_poll.start();
    // m_sessionEvents is a QPointer and reads null once the events object is destroyed; then only
    // polling runs.
    if (m_sessionEvents) {
        SessionEvents* events = m_sessionEvents;
        m_subscriptions = {
            connect(events, &SessionEvents::willSleep, this, [this] { decide(AutoLockPolicy::Event::willSleep()); }),
            connect(events, &SessionEvents::screenLocked, this,
                    [this] { decide(AutoLockPolicy::Event::screenLocked()); }),
            // The poll's QTimer stood still while the computer slept; a
            // poll that fell due meanwhile runs now.
            connect(events, &SessionEvents::didWake, &m_poll, &IntervalTimer::catchUp),
        };
    }
    refreshIdleTimeAvailability();
}

void IdleMonitor::stop()
{
    m_started = false;
    m_poll.stop();
    for (const auto& subscription : std::as_const(m_subscriptions)) {
        disconnect(subscription);
    }
    m_subscriptions.clear();
}

void IdleMonitor::applicationHidden()
{
    // Hiding the window before start() or after stop() never locks.
    if (m_started) {
        decide(AutoLockPolicy::Event::appHidden());
    }
}

void IdleMonitor::refreshIdleTimeAvailability()
{
    // Only the property updates matter here; the reading itself is dropped.
    readIdleTime();
}

void IdleMonitor::pollIdleTime()
{
    // No reading, no idle lock: the user is never locked out on a guess.
    if (const auto seconds = readIdleTime()) {
        decide(AutoLockPolicy::Event::idle(*seconds));
    }
}

std::optional<double> IdleMonitor::readIdleTime()
{
    const auto seconds = m_idleTime ? m_idleTime->secondsSinceLastInput() : std::nullopt;
    assignIfChanged(m_idleTimeAvailable, seconds.has_value(), this, &IdleMonitor::idleTimeAvailableChanged);
    // The name is cleared whenever no reading comes back, so a source that stops answering also
    // loses its name.
    assignIfChanged(m_idleTimeSourceName, seconds && m_idleTime ? m_idleTime->name() : QString(), this,
                    &IdleMonitor::idleTimeSourceNameChanged);
    return seconds;
}

void IdleMonitor::decide(const AutoLockPolicy::Event& event)
{
    // A missing policy provider or lock action means no lock is ever requested.
    if (m_policy && m_policy().shouldLock(event) && m_onLock) {
        m_onLock();
    }
}

} // namespace quillvane
