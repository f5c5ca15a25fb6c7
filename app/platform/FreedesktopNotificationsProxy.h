#pragma once

#include <QDBusAbstractInterface>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace quillvane {

// The part of the org.freedesktop.Notifications interface we use, typed.
// Its signals are those of the service, connected on demand.
class FreedesktopNotificationsProxy : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    static constexpr const char* service = "org.freedesktop.Notifications";
    static constexpr const char* path = "/org/freedesktop/Notifications";
    static constexpr const char* interfaceName = "org.freedesktop.Notifications";

    explicit FreedesktopNotificationsProxy(const QDBusConnection& connection, QObject* parent = nullptr);

    // The id the server gave the notification.
    QDBusPendingReply<uint> notify(const QString& appName, uint replacesId, const QString& appIcon,
                                   const QString& summary, const QString& body, const QStringList& actions,
                                   const QVariantMap& hints, int expireTimeoutMs);
    // Name, vendor, version, specification version.
    QDBusPendingReply<QString, QString, QString, QString> getServerInformation();

signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);
};

} // namespace quillvane
