#include "common/IntervalTimer.h"

#include <QSignalSpy>
#include <QtTest>

using namespace quillvane;
using namespace std::chrono_literals;

class IntervalTimerTest : public QObject
{
    Q_OBJECT

private slots:
    void itsQTimerWakesItUp()
    {
        IntervalTimer timer(1ms, bootClock());
        QSignalSpy ticks(&timer, &IntervalTimer::tick);
        timer.start();
        QTRY_VERIFY(ticks.count() >= 3);
    }

    // By the injected clock: a deadline missed by many intervals (a long
    // suspend) gives one tick, and the next one interval after it.
    void ticksOnceForADeadlineMissedByMuch()
    {
        std::chrono::milliseconds now{0};
        IntervalTimer timer(15s, [&] { return now; });
        QSignalSpy ticks(&timer, &IntervalTimer::tick);
        timer.start();

        now = 14s;
        timer.catchUp();
        QCOMPARE(ticks.count(), 0);
        QCOMPARE(timer.remaining(), std::chrono::milliseconds(1s));

        now = 10min;
        timer.catchUp();
        timer.catchUp();
        QCOMPARE(ticks.count(), 1);
        QCOMPARE(timer.remaining(), std::chrono::milliseconds(15s));
    }

    void aStoppedTimerNeverTicks()
    {
        std::chrono::milliseconds now{0};
        IntervalTimer timer(15s, [&] { return now; });
        QSignalSpy ticks(&timer, &IntervalTimer::tick);
        // Stopped from its own tick, as a service stopping itself would.
        connect(&timer, &IntervalTimer::tick, &timer, &IntervalTimer::stop);
        timer.start();
        now = 15s;
        timer.catchUp();
        QVERIFY(!timer.isActive());
        now = 1h;
        timer.catchUp();
        QCOMPARE(ticks.count(), 1);
    }
};

QTEST_GUILESS_MAIN(IntervalTimerTest)
#include "IntervalTimerTest.moc"
