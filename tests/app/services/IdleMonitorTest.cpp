/*
 * Drives IdleMonitor against fakes: an idle-time source whose reading the test sets through shared
 * state, session events the test emits, a policy read through a lambda, a lock callback that only
 * counts, and a clock the test moves. init builds a fresh monitor for each test, and cleanup
 * destroys it before the events object it was given. Time passes only through passTime, which
 * advances m_now and calls catchUp on the monitor's IntervalTimer child, so every poll runs
 * synchronously with no real waiting. The tests cover the timeout thresholds, the delay before the
 * first poll, policy changes, the per-event switches, a missing idle reading, a double start,
 * stop, and a poll that falls due during sleep.
 */
#include "doubles/FakeIdleTimeSource.h"
#include "doubles/FakeSessionEvents.h"

#include "common/IntervalTimer.h"
#include "services/IdleMonitor.h"

#include <QSignalSpy>
#include <QtTest>

#include <chrono>
#include <memory>

using namespace quillvane;
using namespace quillvane::testing;
using namespace std::chrono_literals;

using IdleTimeout = AutoLockPolicy::IdleTimeout;

namespace {

// The three triggers that can ask for a lock without any idle time; fire() maps each one to a
// signal or a call.
enum class Trigger { willSleep, screenLocked, appHidden };

} // namespace

// Needed so QTest data columns can carry a Trigger.
Q_DECLARE_METATYPE(Trigger)

// The idle monitor against a hand-set idle time, hand-sent session events
// and a clock the test moves.
class IdleMonitorTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_now = 1000s;
        // The fake source keeps a pointer to this same state, so later writes to seconds reach the
        // monitor after it takes ownership of the source.
        m_idle = std::make_shared<FakeIdleTimeSource::State>();
        m_policy = AutoLockPolicy{};
        m_locks = 0;
        m_events = std::make_unique<FakeSessionEvents>();
        // The policy and clock lambdas capture this, so changing m_policy or m_now takes effect
        // without rebuilding the monitor.
        m_monitor = std::make_unique<IdleMonitor>(
            std::make_unique<FakeIdleTimeSource>(m_idle), *m_events, [this] { return m_policy; },
            [this] { ++m_locks; }, [this] { return m_now; });
    }

    void cleanup()
    {
        // The monitor goes first, while the events object it was given still exists.
        m_monitor.reset();
        m_events.reset();
    }

    void idleTimeLocksFromTheTimeout_data()
    {
        QTest::addColumn<int>("timeoutSeconds");
        QTest::addColumn<double>("idleSeconds");
        QTest::addColumn<bool>("locks");
        QTest::newRow("one minute, 59.9 s idle") << 60 << 59.9 << false;
        // The threshold is inclusive: 60.0 s locks under a one-minute timeout, while 59.9 s does
        // not.
        QTest::newRow("one minute, exactly 60 s") << 60 << 60.0 << true;
        QTest::newRow("thirty minutes, 1799 s") << 1800 << 1799.0 << false;
        QTest::newRow("thirty minutes, 1800 s") << 1800 << 1800.0 << true;
        // Raw 0 is the never timeout, so even a full day idle does not lock.
        QTest::newRow("never, a day idle") << 0 << 86400.0 << false;
    }

    void idleTimeLocksFromTheTimeout()
    {
        QFETCH(int, timeoutSeconds);
        QFETCH(double, idleSeconds);
        QFETCH(bool, locks);
        // The dereference assumes idleTimeoutFromRaw accepts each row's seconds: 60, 1800 and 0.
        m_policy.idleTimeout = *AutoLockPolicy::idleTimeoutFromRaw(timeoutSeconds);
        m_idle->seconds = idleSeconds;

        m_monitor->start();
        QCOMPARE(m_locks, 0); // no check at start
        // The first check comes one poll interval after start.
        passTime(IdleMonitor::pollInterval);
        QCOMPARE(m_locks, locks ? 1 : 0);
    }

    void theFirstIdleCheckComesOnePollIntervalAfterStart()
    {
        m_policy.idleTimeout = IdleTimeout::oneMinute;
        m_idle->seconds = 3600;
        m_monitor->start();
        // Right after start the timer is armed with the full interval.
        QCOMPARE(poll().remaining(), std::chrono::milliseconds(IdleMonitor::pollInterval));

        // One millisecond short of the interval nothing happens; the last millisecond makes the
        // poll due.
        passTime(IdleMonitor::pollInterval - 1ms);
        QCOMPARE(m_locks, 0);
        passTime(1ms);
        QCOMPARE(m_locks, 1);
        // Still idle: every later poll asks again; a locked session ignores it.
        passTime(IdleMonitor::pollInterval);
        // The lock callback is called again at each poll while the idle time stays over the limit.
        QCOMPARE(m_locks, 2);
    }

    void aShorterTimeoutTakesEffectAtTheNextPoll()
    {
        m_policy.idleTimeout = IdleTimeout::thirtyMinutes;
        // 300 s idle is under thirty minutes, so the first poll does not lock; once the policy
        // lambda returns one minute, 300 ≥ 60 and the next poll locks.
        m_idle->seconds = 300;
        m_monitor->start();
        passTime(IdleMonitor::pollInterval);
        QCOMPARE(m_locks, 0);

        m_policy.idleTimeout = IdleTimeout::oneMinute;
        passTime(IdleMonitor::pollInterval);
        QCOMPARE(m_locks, 1);
    }

    void sessionEventsFollowThePolicy_data()
    {
        QTest::addColumn<Trigger>("trigger");
        QTest::addColumn<bool>("switchedOn");
        // Six rows: each trigger with its own switch on, then off.
        for (const bool on : {true, false}) {
            const char* state = on ? "on" : "off";
            QTest::addRow("sleep, switch %s", state) << Trigger::willSleep << on;
            QTest::addRow("screen lock, switch %s", state) << Trigger::screenLocked << on;
            QTest::addRow("hidden, switch %s", state) << Trigger::appHidden << on;
        }
    }

    void sessionEventsFollowThePolicy()
    {
        QFETCH(Trigger, trigger);
        QFETCH(bool, switchedOn);
        // Each event follows its own switch, whatever the idle timeout.
        m_policy = AutoLockPolicy{IdleTimeout::never, !switchedOn, !switchedOn, !switchedOn};
        switch (trigger) {
        case Trigger::willSleep: m_policy.lockOnSleep = switchedOn; break;
        case Trigger::screenLocked: m_policy.lockOnScreenLock = switchedOn; break;
        case Trigger::appHidden: m_policy.lockWhenHidden = switchedOn; break;
        }
        m_monitor->start();

        fire(trigger);
        QCOMPARE(m_locks, switchedOn ? 1 : 0);
    }

    void withoutAnIdleReadingNothingLocksFromIdle()
    {
        m_policy.idleTimeout = IdleTimeout::oneMinute;
        // With no reading the fake source reports no idle time at all.
        m_idle->seconds.reset();
        m_monitor->start();
        QVERIFY(!m_monitor->idleTimeAvailable());
        QCOMPARE(m_monitor->idleTimeSourceName(), QString());

        passTime(IdleMonitor::pollInterval);
        passTime(IdleMonitor::pollInterval);
        QCOMPARE(m_locks, 0);
        // The events still work.
        fire(Trigger::willSleep);
        QCOMPARE(m_locks, 1);
    }

    void idleAvailabilityChangesOnlyWhenTheSourceDoes()
    {
        // The spies are attached before start; by the first poll each signal has fired once.
        QSignalSpy available(m_monitor.get(), &IdleMonitor::idleTimeAvailableChanged);
        QSignalSpy name(m_monitor.get(), &IdleMonitor::idleTimeSourceNameChanged);
        m_monitor->start();
        QVERIFY(m_monitor->idleTimeAvailable());
        QCOMPARE(m_monitor->idleTimeSourceName(), QStringLiteral("Fake"));
        passTime(IdleMonitor::pollInterval);
        QCOMPARE(available.count(), 1);
        QCOMPARE(name.count(), 1);

        // Losing the reading flips availability back, which is the second change.
        m_idle->seconds.reset(); // the service went away
        passTime(IdleMonitor::pollInterval);
        QVERIFY(!m_monitor->idleTimeAvailable());
        QCOMPARE(m_monitor->idleTimeSourceName(), QString());
        QCOMPARE(available.count(), 2);
    }

    void startingTwiceKeepsOnePollAndOneSetOfSubscriptions()
    {
        m_policy.idleTimeout = IdleTimeout::oneMinute;
        m_idle->seconds = 3600;
        m_monitor->start();
        m_monitor->start();
        // A second start does not add a second poll timer.
        QCOMPARE(m_monitor->findChildren<IntervalTimer*>().size(), 1);

        fire(Trigger::willSleep);
        fire(Trigger::screenLocked);
        // Each event locks once, not twice, so the subscriptions were not doubled.
        QCOMPARE(m_locks, 2);

        const int readingsBefore = m_idle->readings;
        passTime(IdleMonitor::pollInterval);
        // One poll reads the idle time exactly once.
        QCOMPARE(m_idle->readings, readingsBefore + 1);
        QCOMPARE(m_locks, 3);
    }

    void stoppedItDoesNothing()
    {
        m_policy = AutoLockPolicy{IdleTimeout::oneMinute, true, true, true};
        m_idle->seconds = 3600;
        m_monitor->stop(); // safe when not started
        m_monitor->start();
        m_monitor->stop();
        // After stop the poll timer is no longer active.
        QVERIFY(!poll().isActive());

        fire(Trigger::willSleep);
        fire(Trigger::screenLocked);
        fire(Trigger::appHidden);
        passTime(IdleMonitor::pollInterval);
        QCOMPARE(m_locks, 0);
    }

    // The QTimer stands still while the computer sleeps; the poll that fell
    // due by the boot clock runs at the wake, not up to 15 s later.
    void aPollThatFellDueDuringSleepRunsAtWake()
    {
        m_policy.idleTimeout = IdleTimeout::oneMinute;
        m_idle->seconds = 3600;
        m_monitor->start();
        // The clock jumps two hours with no catchUp; didWake alone must run the overdue check.
        m_now += 2h;
        emit m_events->didWake();
        QCOMPARE(m_locks, 1);
    }

private:
    // Assumes the monitor has exactly one IntervalTimer child; with none, this dereferences null.
    IntervalTimer& poll() { return *m_monitor->findChild<IntervalTimer*>(); }

    // Moves the clock on and lets the poll's timer look at it, as its
    // QTimer would once that time has passed.
    void passTime(std::chrono::milliseconds duration)
    {
        m_now += duration;
        // catchUp stands in for the QTimer firing, so the test never waits on real time.
        poll().catchUp();
    }

    void fire(Trigger trigger)
    {
        switch (trigger) {
        case Trigger::willSleep: emit m_events->willSleep(); break;
        case Trigger::screenLocked: emit m_events->screenLocked(); break;
        // Hiding is a direct call on the monitor, not a session signal.
        case Trigger::appHidden: m_monitor->applicationHidden(); break;
        }
    }

    std::chrono::milliseconds m_now{0};
    std::shared_ptr<FakeIdleTimeSource::State> m_idle;
    AutoLockPolicy m_policy;
    int m_locks = 0;
    std::unique_ptr<FakeSessionEvents> m_events;
    std::unique_ptr<IdleMonitor> m_monitor;
};

// A console test: no GUI application object is needed.
QTEST_GUILESS_MAIN(IdleMonitorTest)
#include "IdleMonitorTest.moc"
