#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace quillvane {

// Notifications shown by the desktop, whose click opens one vault item.
class DesktopNotifications : public QObject
{
    Q_OBJECT

public:
    // Whether notifications can be shown: not asked yet, a notification
    // service answers, or none can be reached.
    enum class Authorization { notDetermined, authorized, denied };
    Q_ENUM(Authorization)

    using AuthorizationReply = std::function<void(Authorization)>;
    using PostReply = std::function<void(bool posted)>;

    // Asks afresh. The reply comes later, on this thread, and only while
    // `context` exists.
    virtual void queryAuthorization(QObject* context, AuthorizationReply reply) = 0;

    // Shows a notification at once; clicking it emits activated(itemId).
    // The reply tells whether the desktop took it, later, on this thread,
    // and only while `context` exists.
    virtual void notify(const QString& title, const QString& body, const QString& itemId, QObject* context,
                        PostReply reply)
        = 0;

signals:
    // The user clicked one of our notifications.
    void activated(const QString& itemId);

protected:
    using QObject::QObject;
};

} // namespace quillvane
