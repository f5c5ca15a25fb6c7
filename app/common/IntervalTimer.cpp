#include "common/IntervalTimer.h"

#include <algorithm>

namespace quillvane {

IntervalTimer::IntervalTimer(std::chrono::milliseconds interval, MonotonicClock clock, QObject* parent)
    : QObject(parent)
    , m_interval(interval)
    , m_clock(std::move(clock))
{
    m_wakeUp.setSingleShot(true);
    // The deadline is the contract; no coalescing that would move it.
    m_wakeUp.setTimerType(Qt::PreciseTimer);
    connect(&m_wakeUp, &QTimer::timeout, this, &IntervalTimer::catchUp);
}

void IntervalTimer::start()
{
    m_active = true;
    m_deadline = m_clock() + m_interval;
    arm();
}

void IntervalTimer::stop()
{
    m_active = false;
    m_wakeUp.stop();
}

std::chrono::milliseconds IntervalTimer::remaining() const
{
    return std::max(m_deadline - m_clock(), std::chrono::milliseconds(0));
}

void IntervalTimer::catchUp()
{
    if (!m_active) {
        return;
    }
    const auto now = m_clock();
    if (now >= m_deadline) {
        m_deadline = now + m_interval;
        emit tick();
        // A receiver may have stopped or restarted the timer.
        if (!m_active) {
            return;
        }
    }
    arm();
}

void IntervalTimer::arm()
{
    m_wakeUp.start(remaining());
}

} // namespace quillvane
