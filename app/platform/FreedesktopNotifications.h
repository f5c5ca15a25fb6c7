#pragma once

#include "platform/DesktopNotifications.h"
#include "platform/FreedesktopNotificationsProxy.h"

#include <QDBusServiceWatcher>
#include <QHash>

namespace quillvane {

// DesktopNotifications through the desktop's notification server
// (org.freedesktop.Notifications on the session bus). Each notification
// carries a "default" action, which the server invokes on a click; the ids
// the server gave ours are remembered until it reports them closed, so a
// click on another application's notification is never taken for ours.
class FreedesktopNotifications final : public DesktopNotifications
{
    Q_OBJECT

public:
    explicit FreedesktopNotifications(const QDBusConnection& sessionBus, QObject* parent = nullptr);

    // Authorized when a server answers GetServerInformation (starting it
    // if the bus can), denied when none can be reached.
    void queryAuthorization(QObject* context, AuthorizationReply reply) override;
    void notify(const QString& title, const QString& body, const QString& itemId, QObject* context,
                PostReply reply) override;

private:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id);

    FreedesktopNotificationsProxy m_server;
    QDBusServiceWatcher m_serverWatcher;
    QHash<uint, QString> m_itemIds; // our notification ids → item ids
};

} // namespace quillvane
