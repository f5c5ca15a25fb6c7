#pragma once

#include "common/MonotonicClock.h"
#include "models/SecretBytes.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace quillvane {

class SystemClipboard;

// Puts a revealed secret on the clipboard and takes it off again: when the
// countdown ends, when the vault locks, or never, if something else has been
// copied meanwhile (here or in another application).
//
// The countdown runs to a deadline on the monotonic clock, ticking once a
// second to update remainingSeconds: a busy main thread or a suspend of the
// computer can make a tick late, never the clearing. remainingSeconds is
// noCountdown (-1) while no countdown runs; otherwise it goes N, N-1, ... 1
// and the clipboard is cleared when the deadline is reached.
//
// Main thread only.
class ClipboardService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int remainingSeconds READ remainingSeconds NOTIFY remainingSecondsChanged)

public:
    static constexpr int noCountdown = -1;

    // `clearAfterSeconds` is asked at each copy for the countdown's length.
    ClipboardService(SystemClipboard& clipboard, std::function<int()> clearAfterSeconds,
                     MonotonicClock clock = bootClock(), QObject* parent = nullptr);

    // Writes the value (its UTF-8 text) with the secret mark and starts the
    // countdown afresh; an earlier countdown is dropped.
    void copy(SecretBytes value);
    // Stops the countdown and empties the clipboard if it still holds our
    // copy; foreign content is left alone.
    void clearIfStillOurs();

    int remainingSeconds() const { return m_remainingSeconds; }
    bool isCountingDown() const { return m_remainingSeconds != noCountdown; }

    // One step of the countdown; the one-second timer calls it, tests call
    // it directly after moving their clock.
    void tick();

signals:
    void remainingSecondsChanged();

private:
    bool stillOurs() const;
    // Nothing of ours is on the clipboard any more: stop counting.
    void forget();

    SystemClipboard& m_clipboard;
    std::function<int()> m_clearAfterSeconds;
    MonotonicClock m_clock;
    QTimer m_ticks;

    int m_remainingSeconds = noCountdown;
    // The clipboard's change count right after our write; absent when the
    // clipboard is not ours.
    std::optional<std::uint64_t> m_ownedChangeCount;
    std::chrono::milliseconds m_deadline{};
};

} // namespace quillvane
