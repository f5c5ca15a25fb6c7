/*
 * Posts notifications through the freedesktop notification server and maps clicks on them back to
 * vault item ids. notify() sends each one with a single "default" action. Once the server answers
 * with its id, it records id → item id in m_itemIds. ActionInvoked for a recorded id with that
 * action emits activated(). NotificationClosed, or a change of server owner, forgets ids. Replies
 * to callers go through whenFinished and are dropped when the caller's context object is gone.
 */
#include "platform/FreedesktopNotifications.h"

#include <QDBusPendingCallWatcher>
#include <QPointer>

namespace quillvane {

namespace {

// The action key the server reports for a click on the notification itself; any other key is
// ignored.
const QString defaultAction = QStringLiteral("default");

// Runs `work` with the finished call, on this thread, while `owner` lives.
template <typename Work>
void whenFinished(const QDBusPendingCall& call, QObject* owner, Work work)
{
    // Parented to owner, so destroying owner destroys the watcher and the work never runs.
    auto* watcher = new QDBusPendingCallWatcher(call, owner);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, owner,
                     [work = std::move(work)](QDBusPendingCallWatcher* finished) {
                         // deleteLater rather than delete, because the watcher is still inside its
                         // finished emission.
                         finished->deleteLater();
                         work(*finished);
                     });
}

} // namespace

FreedesktopNotifications::FreedesktopNotifications(const QDBusConnection& sessionBus, QObject* parent)
    : DesktopNotifications(parent)
    , m_server(sessionBus)
    , m_serverWatcher(QLatin1String(FreedesktopNotificationsProxy::service), sessionBus,
                      QDBusServiceWatcher::WatchForOwnerChange)
{
    connect(&m_server, &FreedesktopNotificationsProxy::ActionInvoked, this, &FreedesktopNotifications::onActionInvoked);
    connect(&m_server, &FreedesktopNotificationsProxy::NotificationClosed, this,
            [this](uint id, uint) { onNotificationClosed(id); });
    // A new server numbers from scratch: old ids would name its
    // notifications of other applications.
    connect(&m_serverWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { m_itemIds.clear(); });
}

void FreedesktopNotifications::queryAuthorization(QObject* context, AuthorizationReply reply)
{
    whenFinished(m_server.getServerInformation(), this,
                 [guard = QPointer<QObject>(context), reply = std::move(reply)](const QDBusPendingCall& call) {
                     if (guard) {
                         // Any error, such as no server reachable or activatable, counts as
                         // denied; the returned server information is never read.
                         reply(call.isError() ? Authorization::denied : Authorization::authorized);
                     }
                 });
}

void FreedesktopNotifications::notify(const QString& title, const QString& body, const QString& itemId,
                                      QObject* context, PostReply reply)
{
    // Urgency 1 is "normal" in the notification specification, sent as a byte as the specification
    // types it.
    const QVariantMap hints{
        // Lets the server show our name and icon from the desktop entry.
        {QStringLiteral("desktop-entry"), QStringLiteral("quillvane")},
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))},
    };
    const QStringList actions{defaultAction, tr("Open")};
    // replacesId 0 asks for a new notification instead of replacing one, and -1 leaves the expiry
    // to the server.
    whenFinished(m_server.notify(QStringLiteral("Quillvane"), 0, QStringLiteral("quillvane"), title, body, actions,
                                 hints, -1),
                 this,
                 [this, itemId, guard = QPointer<QObject>(context),
                  reply = std::move(reply)](const QDBusPendingCall& call) {
                     const QDBusPendingReply<uint> posted = call;
                     if (!posted.isError()) {
                         // Recorded even when the context is gone, so a later click still emits
                         // activated().
                         m_itemIds.insert(posted.value(), itemId);
                     }
                     if (guard) {
                         reply(!posted.isError());
                     }
                 });
}

void FreedesktopNotifications::onActionInvoked(uint id, const QString& actionKey)
{
    const auto found = m_itemIds.constFind(id);
    // Ids not recorded here belong to other applications or to a previous server.
    if (found == m_itemIds.cend() || actionKey != defaultAction) {
        return;
    }
    emit activated(*found);
}

void FreedesktopNotifications::onNotificationClosed(uint id)
{
    // An id that is not ours is simply not found, so removing it changes nothing.
    m_itemIds.remove(id);
}

} // namespace quillvane
