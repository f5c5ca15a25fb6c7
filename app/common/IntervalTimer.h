#pragma once

#include "common/MonotonicClock.h"

#include <QObject>
#include <QTimer>

#include <chrono>

namespace quillvane {

// Ticks once every `interval` as measured by a MonotonicClock (the idle
// poll, the hourly expiry check). A QTimer alone counts on the system's
// monotonic clock, which stops while the computer sleeps; this one keeps a
// deadline on the injected clock and uses the QTimer only to wake up, so a
// tick that fell due during a suspend comes as soon as catchUp() or the
// QTimer looks again. Missed ticks are not made up: the next deadline is
// one interval after the tick that ran.
class IntervalTimer : public QObject
{
    Q_OBJECT

public:
    IntervalTimer(std::chrono::milliseconds interval, MonotonicClock clock, QObject* parent = nullptr);

    std::chrono::milliseconds interval() const noexcept { return m_interval; }

    // The first tick comes one interval from now; a running timer starts over.
    void start();
    void stop();
    bool isActive() const noexcept { return m_active; }

    // Time left until the next tick by the clock; zero when it is due.
    std::chrono::milliseconds remaining() const;

public slots:
    // Ticks now if the deadline has passed by the clock (after a wake, or
    // when a test moved its clock), then waits for the next one.
    void catchUp();

signals:
    void tick();

private:
    void arm();

    std::chrono::milliseconds m_interval;
    MonotonicClock m_clock;
    std::chrono::milliseconds m_deadline{0};
    bool m_active = false;
    QTimer m_wakeUp;
};

} // namespace quillvane
