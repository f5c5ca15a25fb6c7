/*
 * Typed wrappers over the notification server's methods, each sent asynchronously so the caller
 * never blocks. The C++ argument types fix the D-Bus signature: uint for replacesId, int for the
 * timeout, a string list for the actions and a variant map for the hints.
 */
#include "platform/FreedesktopNotificationsProxy.h"

namespace quillvane {

FreedesktopNotificationsProxy::FreedesktopNotificationsProxy(const QDBusConnection& connection, QObject* parent)
    : QDBusAbstractInterface(QLatin1String(service), QLatin1String(path), interfaceName, connection, parent)
{
}

QDBusPendingReply<uint> FreedesktopNotificationsProxy::notify(const QString& appName, uint replacesId,
                                                              const QString& appIcon, const QString& summary,
                                                              const QString& body, const QStringList& actions,
                                                              const QVariantMap& hints, int expireTimeoutMs)
{
    return asyncCall(QStringLiteral("Notify"), appName, replacesId, appIcon, summary, body, actions, hints,
                     expireTimeoutMs);
}

QDBusPendingReply<QString, QString, QString, QString> FreedesktopNotificationsProxy::getServerInformation()
{
    // Returns at once; when finished, the reply holds the server's four strings.
    return asyncCall(QStringLiteral("GetServerInformation"));
}

} // namespace quillvane
