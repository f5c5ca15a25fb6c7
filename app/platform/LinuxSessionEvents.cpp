/*
 * Turns logind and screen-saver D-Bus signals into SessionEvents signals and tracks which of these
 * sources can currently report. Signal subscriptions are made once in the constructor by
 * well-known name. NameHasOwner questions and service watchers feed setAvailable(), which emits
 * availabilityChanged() only on a change. logind's presence also drives resolving this process's
 * login session object, whose Lock and Unlock signals are subscribed once its path is known.
 */
#include "platform/LinuxSessionEvents.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <unistd.h>

namespace quillvane {

namespace {

const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString logindPath = QStringLiteral("/org/freedesktop/login1");
const QString logindManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString logindSession = QStringLiteral("org.freedesktop.login1.Session");
const QString freedesktopScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString gnomeScreenSaver = QStringLiteral("org.gnome.ScreenSaver");

} // namespace

LinuxSessionEvents::LinuxSessionEvents(QDBusConnection systemBus, QDBusConnection sessionBus,
                                       QString loginSessionId, QObject* parent)
    : SessionEvents(parent)
    , m_systemBus(std::move(systemBus))
    , m_sessionBus(std::move(sessionBus))
    , m_loginSessionId(std::move(loginSessionId))
    , m_systemServices(logindService, m_systemBus, QDBusServiceWatcher::WatchForOwnerChange)
    , m_sessionServices(freedesktopScreenSaver, m_sessionBus, QDBusServiceWatcher::WatchForOwnerChange)
{
    // One watcher covers both screen-saver names; the owner-change handler tells them apart by
    // service name.
    m_sessionServices.addWatchedService(gnomeScreenSaver);
    // Subscriptions by well-known name hold across restarts of the services;
    // the watchers only keep the availability up to date.
    m_systemBus.connect(logindService, logindPath, logindManager, QStringLiteral("PrepareForSleep"), this,
                        SLOT(onPrepareForSleep(bool)));
    m_sessionBus.connect(freedesktopScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"),
                         freedesktopScreenSaver, QStringLiteral("ActiveChanged"), this,
                         SLOT(onScreenSaverActiveChanged(bool)));
    m_sessionBus.connect(gnomeScreenSaver, QStringLiteral("/org/gnome/ScreenSaver"), gnomeScreenSaver,
                         QStringLiteral("ActiveChanged"), this, SLOT(onScreenSaverActiveChanged(bool)));

    connect(&m_systemServices, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) { onLogindPresence(!newOwner.isEmpty()); });
    connect(&m_sessionServices, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString& service, const QString&, const QString& newOwner) {
                // Any name other than gnomeScreenSaver is taken as the freedesktop one, since only
                // these two names are watched.
                setAvailable(service == gnomeScreenSaver ? Source::gnomeScreenSaver : Source::freedesktopScreenSaver,
                             !newOwner.isEmpty());
            });

    // Initial presence is asked without blocking; later changes come from the watchers.
    askOwner(m_systemBus, logindService, [this](bool present) { onLogindPresence(present); });
    askOwner(m_sessionBus, freedesktopScreenSaver,
             [this](bool present) { setAvailable(Source::freedesktopScreenSaver, present); });
    askOwner(m_sessionBus, gnomeScreenSaver, [this](bool present) { setAvailable(Source::gnomeScreenSaver, present); });
}

bool LinuxSessionEvents::isAvailable(Source source) const
{
    return m_available.at(static_cast<std::size_t>(source));
}

void LinuxSessionEvents::onPrepareForSleep(bool start)
{
    // true is logind announcing an imminent suspend; false follows the resume.
    if (start) {
        emit willSleep();
    } else {
        emit didWake();
    }
}

void LinuxSessionEvents::onScreenSaverActiveChanged(bool active)
{
    // Both screen savers' ActiveChanged arrive here: the screen saver turning active is reported
    // as a lock.
    if (active) {
        emit screenLocked();
    } else {
        emit screenUnlocked();
    }
}

void LinuxSessionEvents::onSessionLock()
{
    emit screenLocked();
}

void LinuxSessionEvents::onSessionUnlock()
{
    emit screenUnlocked();
}

void LinuxSessionEvents::onLogindPresence(bool present)
{
    // Sleep availability follows logind directly, while the login session also needs a resolved
    // object path.
    setAvailable(Source::sleep, present);
    if (!present) {
        setAvailable(Source::loginSession, false);
    } else if (!m_loginSessionPath.isEmpty()) {
        setAvailable(Source::loginSession, true);
    } else {
        resolveLoginSession();
    }
}

void LinuxSessionEvents::resolveLoginSession()
{
    // Prevents a second concurrent lookup when both the initial answer and a watcher report logind
    // present.
    if (m_resolvingSession) {
        return;
    }
    m_resolvingSession = true;
    QDBusMessage ask;
    // Without a given session id, logind is asked for the session that owns this process's id.
    if (m_loginSessionId.isEmpty()) {
        ask = QDBusMessage::createMethodCall(logindService, logindPath, logindManager,
                                             QStringLiteral("GetSessionByPID"));
        ask << static_cast<uint>(::getpid());
    } else {
        ask = QDBusMessage::createMethodCall(logindService, logindPath, logindManager, QStringLiteral("GetSession"));
        ask << m_loginSessionId;
    }
    auto* watcher = new QDBusPendingCallWatcher(m_systemBus.asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        // Cleared before the checks, so a failed lookup can be retried the next time logind
        // appears.
        m_resolvingSession = false;
        const QDBusPendingReply<QDBusObjectPath> reply = *call;
        // Not in a login session (a service started outside one, a
        // container): only the other sources report locks.
        if (reply.isError() || reply.value().path().isEmpty()) {
            return;
        }
        // Once set, the path is never resolved again, so Lock and Unlock are subscribed only once.
        m_loginSessionPath = reply.value().path();
        m_systemBus.connect(logindService, m_loginSessionPath, logindSession, QStringLiteral("Lock"), this,
                            SLOT(onSessionLock()));
        m_systemBus.connect(logindService, m_loginSessionPath, logindSession, QStringLiteral("Unlock"), this,
                            SLOT(onSessionUnlock()));
        // logind may have gone away while the question was pending; then the login session stays
        // unavailable.
        setAvailable(Source::loginSession, isAvailable(Source::sleep));
    });
}

void LinuxSessionEvents::askOwner(const QDBusConnection& bus, const QString& service, std::function<void(bool)> then)
{
    // On a disconnected bus `then` is never called, so the source's availability stays as it was.
    if (!bus.isConnected()) {
        return;
    }
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("NameHasOwner"));
    ask << service;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [then = std::move(then)](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<bool> reply = *call;
                // An error and a false answer both count as absent.
                then(!reply.isError() && reply.value());
            });
}

void LinuxSessionEvents::setAvailable(Source source, bool available)
{
    bool& slot = m_available.at(static_cast<std::size_t>(source));
    // Repeated reports of the same state, such as the initial answer and a watcher agreeing, emit
    // nothing.
    if (slot == available) {
        return;
    }
    slot = available;
    emit availabilityChanged();
}

} // namespace quillvane
