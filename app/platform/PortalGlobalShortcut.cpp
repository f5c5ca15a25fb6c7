/*
 * Drives the portal's GlobalShortcuts handshake as a small state machine. registerHotKey sends
 * CreateSession through request, which subscribes to Response at a predicted request path and
 * records that path in m_pendingRequest. onResponse then advances m_step from creatingSession to
 * binding (BindShortcuts) to bound, and from then on matching Activated signals emit activated.
 * Any reply or Response whose path no longer equals m_pendingRequest is stale and is ignored.
 * refuse and unregisterHotKey return to idle and close the session.
 */
#include "platform/PortalGlobalShortcut.h"

#include "services/HotKeyKeyTable.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>

namespace quillvane::portal {

// One entry of BindShortcuts' a(sa{sv}).
struct Shortcut
{
    QString id;
    QVariantMap properties;
};

// Marshals one entry as a D-Bus structure of a string and a string-to-variant map, so a list of
// them goes out as a(sa{sv}).
QDBusArgument& operator<<(QDBusArgument& argument, const Shortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Shortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace quillvane::portal

// Lets QVariant carry the struct; qDBusRegisterMetaType needs this before it can register the
// marshalling operators.
Q_DECLARE_METATYPE(quillvane::portal::Shortcut)

namespace quillvane {

namespace {

const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");
// One shared slot signature, so each disconnect exactly matches the connect it undoes.
const char* const responseSlot = SLOT(onResponse(uint, QVariantMap, QDBusMessage));

// CreateSession answers with the session's path as text in early portal
// versions and as an object path in later ones.
QString sessionHandleIn(const QVariantMap& results)
{
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    if (handle.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
        return handle.value<QDBusObjectPath>().path();
    }
    return handle.toString();
}

} // namespace

PortalGlobalShortcut::PortalGlobalShortcut(QDBusConnection bus, QObject* parent)
    : GlobalShortcut(parent)
    , m_bus(std::move(bus))
{
    // Registered here so QVariant::fromValue of the shortcut list in bind marshals through the
    // operators above.
    qDBusRegisterMetaType<portal::Shortcut>();
    qDBusRegisterMetaType<QList<portal::Shortcut>>();
    // Only a bus connection is checked up front. A portal without the interface is found out
    // later, in callFailed.
    m_available = m_bus.isConnected();
    // One subscription for this object's lifetime. onActivated filters out other sessions, other
    // ids and any state but bound.
    m_bus.connect(service, objectPath, interface, QStringLiteral("Activated"), this,
                  SLOT(onActivated(QDBusMessage)));
}

PortalGlobalShortcut::~PortalGlobalShortcut()
{
    closeSession();
}

QString PortalGlobalShortcut::preferredTrigger(const HotKey& hotKey)
{
    const HotKeyKey* key = HotKeyKeyTable::byKeyCode(hotKey.keyCode);
    if (!key) {
        return {};
    }
    QStringList parts;
    // The masks map crosswise: commandMask gives CTRL and controlMask gives LOGO. The order is
    // always CTRL, ALT, SHIFT, LOGO, so command+shift on the key named F5 yields "CTRL+SHIFT+F5".
    if (hotKey.carbonModifiers & HotKey::commandMask) {
        parts << QStringLiteral("CTRL");
    }
    if (hotKey.carbonModifiers & HotKey::optionMask) {
        parts << QStringLiteral("ALT");
    }
    if (hotKey.carbonModifiers & HotKey::shiftMask) {
        parts << QStringLiteral("SHIFT");
    }
    if (hotKey.carbonModifiers & HotKey::controlMask) {
        parts << QStringLiteral("LOGO");
    }
    parts << QString::fromLatin1(key->keysymName);
    return parts.join(QLatin1Char('+'));
}

void PortalGlobalShortcut::registerHotKey(const HotKey& hotKey)
{
    // Drops any pending request and open session first, so a new combination always starts a fresh
    // session.
    unregisterHotKey();
    m_hotKey = hotKey;
    // The refusal is emitted synchronously, before registerHotKey returns.
    if (!m_available) {
        refuse(unavailableReason());
        return;
    }
    // The same token becomes handle_token, and request predicts the Response path from it.
    const QString token = newToken();
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("session_handle_token"), newToken()}};
    request(QStringLiteral("CreateSession"), {options}, token, Step::creatingSession);
}

void PortalGlobalShortcut::unregisterHotKey()
{
    // A Response still on its way now answers nothing.
    m_pendingRequest.clear();
    m_step = Step::idle;
    closeSession();
}

void PortalGlobalShortcut::bind()
{
    QVariantMap properties{{QStringLiteral("description"), tr("Show the quick-search panel")}};
    const QString trigger = preferredTrigger(m_hotKey);
    // Omitted when the key has no name, leaving the choice of trigger to the desktop.
    if (!trigger.isEmpty()) {
        properties.insert(QStringLiteral("preferred_trigger"), trigger);
    }
    const QList<portal::Shortcut> shortcuts{{shortcutId, properties}};
    const QString token = newToken();
    // The arguments are the session path, the shortcut list, an empty parent-window identifier and
    // the options holding the request token.
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts), QString(),
             QVariantMap{{QStringLiteral("handle_token"), token}}},
            token, Step::binding);
}

void PortalGlobalShortcut::request(const QString& method, const QVariantList& arguments, const QString& token,
                                   Step step)
{
    // Listening before calling: the portal may answer before its reply to
    // the call itself has been read.
    const QString path = requestPath(token);
    m_bus.connect(service, path, requestInterface, QStringLiteral("Response"), this, responseSlot);
    // Overwriting the pending path turns any earlier outstanding request stale.
    m_pendingRequest = path;
    m_step = step;

    QDBusMessage call = QDBusMessage::createMethodCall(service, objectPath, interface, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, path](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        // A reply to a request that was superseded meanwhile is ignored. Its Response connection
        // is removed when, or if, that Response arrives.
        if (path != m_pendingRequest) {
            return;
        }
        if (reply.isError()) {
            m_bus.disconnect(service, path, requestInterface, QStringLiteral("Response"), this, responseSlot);
            m_pendingRequest.clear();
            callFailed(reply.error());
            return;
        }
        // Portals before version 0.9 chose the request's path themselves.
        const QString actual = reply.value().path();
        if (actual != path) {
            m_bus.disconnect(service, path, requestInterface, QStringLiteral("Response"), this, responseSlot);
            m_bus.connect(service, actual, requestInterface, QStringLiteral("Response"), this, responseSlot);
            m_pendingRequest = actual;
        }
    });
}

void PortalGlobalShortcut::onResponse(uint response, const QVariantMap& results, const QDBusMessage& message)
{
    const QString path = message.path();
    m_bus.disconnect(service, path, requestInterface, QStringLiteral("Response"), this, responseSlot);
    // Every Response is disconnected first, since each request path answers once.
    if (path.isEmpty() || path != m_pendingRequest) {
        // Superseded: a session it opened is closed straight away.
        const QString staleSession = sessionHandleIn(results);
        if (!staleSession.isEmpty()) {
            m_bus.asyncCall(QDBusMessage::createMethodCall(service, staleSession, sessionInterface,
                                                           QStringLiteral("Close")));
        }
        return;
    }
    m_pendingRequest.clear();
    // Any non-zero code goes through refuse, which also closes the session from the first step
    // when it is the bind that was declined.
    if (response != 0) {
        // 1: the user declined; 2: the desktop ended the request.
        refuse(tr("The desktop did not allow this shortcut."));
        return;
    }
    if (m_step == Step::creatingSession) {
        m_session = sessionHandleIn(results);
        // A successful CreateSession without a usable handle cannot be bound, so it is refused.
        if (m_session.isEmpty()) {
            refuse(tr("The desktop did not allow this shortcut."));
            return;
        }
        bind();
        return;
    }
    // Only now do Activated signals pass the check in onActivated.
    if (m_step == Step::binding) {
        m_step = Step::bound;
        emit registered();
    }
}

void PortalGlobalShortcut::onActivated(const QDBusMessage& message)
{
    // (o session_handle, s shortcut_id, t timestamp, a{sv} options)
    const QVariantList arguments = message.arguments();
    // Missing arguments come back as empty values and so fail the match below.
    const QString session = arguments.value(0).value<QDBusObjectPath>().path();
    const QString id = arguments.value(1).toString();
    if (m_step == Step::bound && session == m_session && id == shortcutId) {
        emit activated();
    }
}

void PortalGlobalShortcut::callFailed(const QDBusError& error)
{
    // These errors mean the service, object, interface or method is absent. m_available is never
    // set back to true afterwards, and availabilityChanged fires only on the first drop.
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        // No portal, or one without global shortcuts.
        if (m_available) {
            m_available = false;
            emit availabilityChanged(false);
        }
        refuse(unavailableReason());
        break;
    default:
        refuse(tr("The desktop did not answer: %1").arg(error.message()));
        break;
    }
}

void PortalGlobalShortcut::refuse(const QString& reason)
{
    // Returning to idle makes onActivated ignore any later press from the old session.
    m_step = Step::idle;
    closeSession();
    emit refused(reason);
}

void PortalGlobalShortcut::closeSession()
{
    // Does nothing without a session, so unregisterHotKey, refuse and the destructor can each call
    // it.
    if (m_session.isEmpty()) {
        return;
    }
    // The Close reply is not awaited; the handle is forgotten at once.
    m_bus.asyncCall(QDBusMessage::createMethodCall(service, m_session, sessionInterface, QStringLiteral("Close")));
    m_session.clear();
}

QString PortalGlobalShortcut::newToken()
{
    // Counts up per object, giving "quillvane1", "quillvane2" and so on. Each registration uses
    // three tokens: two for CreateSession and one for BindShortcuts.
    return QStringLiteral("quillvane%1").arg(++m_tokens);
}

QString PortalGlobalShortcut::requestPath(const QString& token) const
{
    // ":1.42" becomes "1_42".
    QString sender = m_bus.baseService();
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    // For bus name ":1.42" and token "quillvane3" this gives
    // "/org/freedesktop/portal/desktop/request/1_42/quillvane3".
    return objectPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

} // namespace quillvane
