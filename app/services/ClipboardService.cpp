/*
 * Handles one secret clipboard write at a time. copy writes the value, keeps the clipboard's
 * change count as the sign that the write is still ours, and starts the timer. Each tick compares
 * that count and the monotonic deadline: it updates the seconds shown, forgets the write when the
 * count has moved, or clears at the deadline. clearIfStillOurs and forget both stop the timer and
 * drop the kept count, so nothing further happens until the next copy.
 */
#include "services/ClipboardService.h"

#include "common/AssignIfChanged.h"
#include "platform/SystemClipboard.h"

#include <algorithm>

namespace quillvane {

using namespace std::chrono_literals;

ClipboardService::ClipboardService(SystemClipboard& clipboard, std::function<int()> clearAfterSeconds,
                                   MonotonicClock clock, QObject* parent)
    : QObject(parent)
    , m_clipboard(clipboard)
    , m_clearAfterSeconds(std::move(clearAfterSeconds))
    , m_clock(std::move(clock))
{
    // Precise: a coarse timer may fire a little early and show a second
    // twice.
    m_ticks.setTimerType(Qt::PreciseTimer);
    connect(&m_ticks, &QTimer::timeout, this, &ClipboardService::tick);
}

void ClipboardService::copy(SecretBytes value)
{
    m_ticks.stop();
    m_clipboard.writeSecret(std::move(value));
    // The count is read right after our write, so any later write, from this or another
    // application, changes it and ends our ownership.
    m_ownedChangeCount = m_clipboard.changeCount();
    const int seconds = m_clearAfterSeconds();
    // A negative setting gives a deadline already past while the shown value is clamped to 0; with
    // a 0 s interval the first tick then finds no time left and clears. For example, -3 gives a
    // deadline 3 s ago and shows 0.
    m_deadline = m_clock() + std::chrono::seconds(seconds);
    assignIfChanged(m_remainingSeconds, std::max(seconds, 0), this, &ClipboardService::remainingSecondsChanged);
    // A countdown of nothing clears at the next turn of the event loop.
    m_ticks.start(seconds > 0 ? 1s : 0s);
}

void ClipboardService::tick()
{
    if (!m_ownedChangeCount) {
        m_ticks.stop();
        return;
    }
    if (m_clipboard.changeCount() != *m_ownedChangeCount) {
        forget(); // someone copied something else: theirs stays
        return;
    }
    // The time left comes from the clock, not from counting ticks, so a tick that fires late after
    // a suspend clears at once.
    const auto left = m_deadline - m_clock();
    if (left <= 0ms) {
        clearIfStillOurs();
        return;
    }
    // Whole seconds, rounded up: 44.2 s left shows 45.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(left);
    assignIfChanged(m_remainingSeconds, static_cast<int>(seconds.count()), this,
                    &ClipboardService::remainingSecondsChanged);
}

void ClipboardService::clearIfStillOurs()
{
    m_ticks.stop();
    if (stillOurs()) {
        m_clipboard.clear();
    }
    forget();
}

bool ClipboardService::stillOurs() const
{
    // Both the unchanged count and holdsLastWrite must agree before clearing; no kept count means
    // the clipboard is not ours.
    return m_ownedChangeCount && *m_ownedChangeCount == m_clipboard.changeCount() && m_clipboard.holdsLastWrite();
}

void ClipboardService::forget()
{
    m_ticks.stop();
    m_ownedChangeCount.reset();
    assignIfChanged(m_remainingSeconds, noCountdown, this, &ClipboardService::remainingSecondsChanged);
}

} // namespace quillvane
