#pragma once

#include "models/Timestamp.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quillvane {

class BackgroundTasks;
class ClipboardService;
class SecretVault;

// Whether the vault is locked or unlocked, for the whole application.
// Unlocking begins an authentication session with the vault's sealer (the
// presence prompt) and then runs the unlock hooks; locking clears our
// clipboard copy, runs the lock hooks and ends the authentication session,
// so the next reveal asks again.
//
// Main thread only, hooks included. The prompt runs on a worker, so the
// main thread never waits on it and lock() can run while it is showing.
// At most one unlock attempt is in flight: further unlock() calls join it.
class VaultSession : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool locked READ isLocked NOTIFY stateChanged)
    Q_PROPERTY(QString lastUnlockError READ lastUnlockError NOTIFY lastUnlockErrorChanged)
    Q_PROPERTY(bool unlockInProgress READ unlockInProgress NOTIFY unlockInProgressChanged)

public:
    using Hook = std::function<void()>;

    // `clock` gives the wall-clock times of unlocking and locking.
    VaultSession(SecretVault& vault, ClipboardService& clipboard, BackgroundTasks& tasks,
                 Clock clock = systemClock(), QObject* parent = nullptr);

    bool isLocked() const { return !m_unlockedSince.has_value(); }
    // When the user last authenticated; absent while locked. A change of
    // either (an unlock while unlocked moves it forward) emits stateChanged.
    const std::optional<Timestamp>& unlockedSince() const { return m_unlockedSince; }
    // Why the last unlock failed; empty after a success or a cancelled
    // prompt (a dismissed prompt shows no message).
    const QString& lastUnlockError() const { return m_lastUnlockError; }
    // The moment of the most recent lock; absent until the first one.
    const std::optional<Timestamp>& lockedAt() const { return m_lockedAt; }
    // An unlock attempt is in flight: screens disable their unlock buttons.
    bool unlockInProgress() const { return m_unlockInProgress; }

    // Run, in order, after every successful unlock / at every lock. Append
    // at start-up; never removed.
    std::vector<Hook>& onUnlock() { return m_onUnlock; }
    std::vector<Hook>& onLock() { return m_onLock; }

    // Starts an unlock attempt, or joins the one in flight (no second
    // prompt). Returns at once; unlockFinished() tells when the attempt this
    // call started or joined is over, and the outcome is read from
    // isLocked() and lastUnlockError(). Never throws. There is no check of
    // the current state: unlocking while unlocked authenticates again.
    void unlock();

    // Locks at once when unlocked: the state, lockedAt, our clipboard copy
    // cleared, the lock hooks; then the sealer forgets its authentication.
    // Does nothing when already locked. Ending the authentication session
    // also cancels an unlock prompt that is still showing (the hardware
    // sealer does), which ends that attempt silently.
    void lock();

signals:
    void stateChanged();
    void lastUnlockErrorChanged();
    void lockedAtChanged();
    void unlockInProgressChanged();
    // The unlock attempt in flight has finished (its hooks have run).
    void unlockFinished();

private:
    void beginUnlock();
    void finishUnlock(std::exception_ptr error);
    void setLastUnlockError(const QString& message);
    void setUnlockInProgress(bool inProgress);

    SecretVault& m_vault;
    ClipboardService& m_clipboard;
    BackgroundTasks& m_tasks;
    Clock m_clock;

    std::optional<Timestamp> m_unlockedSince;
    QString m_lastUnlockError;
    std::optional<Timestamp> m_lockedAt;
    bool m_unlockInProgress = false;
    // Session ends started by lock() and not yet run; an unlock asked for
    // meanwhile starts after them.
    int m_endsInFlight = 0;
    bool m_unlockWaitsForEnd = false;
    std::vector<Hook> m_onUnlock;
    std::vector<Hook> m_onLock;
};

} // namespace quillvane
