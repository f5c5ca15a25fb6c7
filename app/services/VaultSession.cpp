#include "services/VaultSession.h"

#include "common/AssignIfChanged.h"
#include "common/BackgroundTasks.h"
#include "crypto/UserCancellation.h"
#include "domain/SecretVault.h"
#include "services/ClipboardService.h"

#include <exception>

namespace quillvane {

namespace {

// The error's own description, for the lock screen.
QString describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        if (!text.isEmpty()) {
            return text;
        }
    } catch (...) {
    }
    return VaultSession::tr("The vault could not be unlocked.");
}

} // namespace

VaultSession::VaultSession(SecretVault& vault, ClipboardService& clipboard, BackgroundTasks& tasks, Clock clock,
                           QObject* parent)
    : QObject(parent)
    , m_vault(vault)
    , m_clipboard(clipboard)
    , m_tasks(tasks)
    , m_clock(std::move(clock))
{
}

void VaultSession::unlock()
{
    if (m_unlockInProgress) {
        return; // the attempt in flight answers this call too
    }
    setUnlockInProgress(true);
    // The end of the session a lock just closed must not cancel this
    // attempt's prompt: wait until it has run.
    if (m_endsInFlight > 0) {
        m_unlockWaitsForEnd = true;
        return;
    }
    beginUnlock();
}

void VaultSession::beginUnlock()
{
    m_tasks.run(
        this, [vault = &m_vault] { vault->beginAuthenticationSession(); },
        [this](Outcome<void> outcome) { finishUnlock(outcome.succeeded() ? nullptr : outcome.error()); });
}

void VaultSession::finishUnlock(std::exception_ptr error)
{
    if (!error) {
        assignIfChanged(m_unlockedSince, std::optional(m_clock()), this, &VaultSession::stateChanged);
        setLastUnlockError({});
        // By index: a hook may append another.
        for (std::size_t i = 0; i < m_onUnlock.size(); ++i) {
            m_onUnlock[i]();
        }
    } else {
        // A dismissed (or cancelled) prompt also wipes an earlier message.
        setLastUnlockError(isUserCancellation(error) ? QString() : describe(error));
    }
    setUnlockInProgress(false);
    emit unlockFinished();
}

void VaultSession::lock()
{
    if (isLocked()) {
        return;
    }
    // Both fields first, so whoever hears of the lock reads its time.
    const Timestamp now = m_clock();
    const bool newLockTime = m_lockedAt != now;
    m_unlockedSince.reset();
    m_lockedAt = now;
    emit stateChanged();
    if (newLockTime) {
        emit lockedAtChanged();
    }

    m_clipboard.clearIfStillOurs();
    for (std::size_t i = 0; i < m_onLock.size(); ++i) {
        m_onLock[i]();
    }
    // On a worker, not here: ending the session may close the sealer's TPM
    // batch, and the main thread never waits on the TPM. It also cancels a
    // reveal's prompt still showing, which then fails silently.
    ++m_endsInFlight;
    m_tasks.run(
        this, [vault = &m_vault] { vault->endAuthenticationSession(); },
        [this](Outcome<void>) {
            if (--m_endsInFlight == 0 && m_unlockWaitsForEnd) {
                m_unlockWaitsForEnd = false;
                beginUnlock();
            }
        });
}

void VaultSession::setLastUnlockError(const QString& message)
{
    assignIfChanged(m_lastUnlockError, message, this, &VaultSession::lastUnlockErrorChanged);
}

void VaultSession::setUnlockInProgress(bool inProgress)
{
    assignIfChanged(m_unlockInProgress, inProgress, this, &VaultSession::unlockInProgressChanged);
}

} // namespace quillvane
