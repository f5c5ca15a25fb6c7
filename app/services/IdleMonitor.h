#pragma once

#include "common/IntervalTimer.h"
#include "common/MonotonicClock.h"
#include "domain/AutoLockPolicy.h"
#include "platform/IdleTimeSource.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace quillvane {

class SessionEvents;

// Turns what happens on the computer into lock requests: the user idle for
// the policy's timeout (polled every 15 seconds), the computer about to
// sleep, the screen locked, the application hidden. It asks the current
// policy each time and calls onLock when it says so; it keeps no lock state
// of its own (locking a locked vault does nothing).
class IdleMonitor : public QObject
{
    Q_OBJECT
    // Whether idle time can be read on this desktop, and from where; the
    // settings screen says so when idle locking cannot work.
    Q_PROPERTY(bool idleTimeAvailable READ idleTimeAvailable NOTIFY idleTimeAvailableChanged)
    Q_PROPERTY(QString idleTimeSourceName READ idleTimeSourceName NOTIFY idleTimeSourceNameChanged)

public:
    using PolicyProvider = std::function<AutoLockPolicy()>;
    using LockAction = std::function<void()>;

    static constexpr std::chrono::seconds pollInterval{15};

    // Nothing runs until start(). `sessionEvents` must outlive the monitor.
    IdleMonitor(std::unique_ptr<IdleTimeSource> idleTime, SessionEvents& sessionEvents, PolicyProvider policy,
                LockAction onLock, MonotonicClock clock = bootClock(), QObject* parent = nullptr);
    ~IdleMonitor() override;

    // Begins watching; the first idle check comes one poll interval later.
    // Starting again starts over: one poll, one set of subscriptions.
    void start();
    // Safe when not started.
    void stop();
    bool isStarted() const noexcept { return m_started; }

    bool idleTimeAvailable() const noexcept { return m_idleTimeAvailable; }
    // The seconds since the user's last input, read now (the status bar's
    // auto-lock countdown); none when this desktop cannot tell.
    std::optional<double> secondsSinceLastInput() { return readIdleTime(); }
    QString idleTimeSourceName() const { return m_idleTimeSourceName; }

public slots:
    // The shell calls this when the main window is hidden or minimised.
    void applicationHidden();
    // Takes one reading to update the availability (start() does too).
    void refreshIdleTimeAvailability();

signals:
    void idleTimeAvailableChanged();
    void idleTimeSourceNameChanged();

private:
    void pollIdleTime();
    std::optional<double> readIdleTime();
    void decide(const AutoLockPolicy::Event& event);

    std::unique_ptr<IdleTimeSource> m_idleTime;
    QPointer<SessionEvents> m_sessionEvents;
    PolicyProvider m_policy;
    LockAction m_onLock;
    IntervalTimer m_poll;
    QList<QMetaObject::Connection> m_subscriptions;
    bool m_started = false;
    bool m_idleTimeAvailable = false;
    QString m_idleTimeSourceName;
};

} // namespace quillvane
