#pragma once

#include "platform/SessionEvents.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>

#include <array>
#include <functional>

namespace quillvane {

// Session events on a Linux desktop:
// - sleep and wake from logind's PrepareForSleep(true / false) on the system bus;
// - screen locks from the ActiveChanged signal of org.freedesktop.ScreenSaver
//   and of org.gnome.ScreenSaver on the session bus;
// - screen locks that logind asks of this login session (Lock / Unlock of
//   its session object, e.g. `loginctl lock-session`).
// A source is available while its service has an owner on its bus (and,
// for the login session, once logind named our session). The buses are
// passed in so tests can use private ones.
class LinuxSessionEvents final : public SessionEvents
{
    Q_OBJECT

public:
    // `loginSessionId` is logind's id of our session ($XDG_SESSION_ID); when
    // empty, logind is asked which session this process belongs to.
    LinuxSessionEvents(QDBusConnection systemBus, QDBusConnection sessionBus, QString loginSessionId,
                       QObject* parent = nullptr);

    bool isAvailable(Source source) const override;

private slots:
    void onPrepareForSleep(bool start);
    void onScreenSaverActiveChanged(bool active);
    void onSessionLock();
    void onSessionUnlock();

private:
    void onLogindPresence(bool present);
    void resolveLoginSession();
    void askOwner(const QDBusConnection& bus, const QString& service, std::function<void(bool)> then);
    void setAvailable(Source source, bool available);

    QDBusConnection m_systemBus;
    QDBusConnection m_sessionBus;
    QString m_loginSessionId;
    QString m_loginSessionPath; // empty until logind named it
    bool m_resolvingSession = false;
    QDBusServiceWatcher m_systemServices;
    QDBusServiceWatcher m_sessionServices;
    std::array<bool, 4> m_available{};
};

} // namespace quillvane
