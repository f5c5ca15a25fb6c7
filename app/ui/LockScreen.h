#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace quillvane {

class ApplicationActivity;
class SessionEvents;
class VaultSession;

// What the main window shows while the vault is locked: the lock, the
// time it locked, the Unlock… button (Return) and why the last unlock
// failed. It also asks for unlocking on its own whenever the user comes
// back to the application:
//  - shown before any lock since launch: at once if the application is in
//    front, else as soon as it comes to the front;
//  - after a lock: once the user has left the application and returned,
//    or unlocked the screen while it is in front;
// and never while an unlock prompt is already showing.
class LockScreen : public QWidget
{
    Q_OBJECT

public:
    // `sessionEvents` may be null (no screen-unlock reports).
    LockScreen(VaultSession& session, ApplicationActivity& activity, SessionEvents* sessionEvents,
               QWidget* parent = nullptr);

    // The vault locked: no prompt until the user leaves and returns.
    void vaultLocked();
    // A prompt is due the next time the application comes to the front.
    bool promptsOnActivate() const { return m_promptOnActivate; }

    QPushButton* unlockButton() const { return m_unlock; }
    // "Locked since 14:07"; empty before the first lock.
    QString lockedSinceText() const;
    QString errorText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void promptIfActive();
    void activeChanged(bool active);
    void unlock();
    void refresh();

    VaultSession& m_session;
    ApplicationActivity& m_activity;
    QLabel* m_lockedSince = nullptr;
    QPushButton* m_unlock = nullptr;
    QLabel* m_error = nullptr;
    bool m_promptOnActivate = false;
};

} // namespace quillvane
