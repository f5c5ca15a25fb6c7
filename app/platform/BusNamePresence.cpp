/*
 * Tracks whether one bus name can be reached by combining two non-blocking questions to the bus
 * daemon, asked at construction, with owner-change notifications afterwards. update() is the only
 * place that changes m_owned and m_activatable, so presentChanged fires only when their OR flips.
 * ask() counts the questions still outstanding and emits settled() when the last one returns.
 */
#include "platform/BusNamePresence.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace quillvane {

BusNamePresence::BusNamePresence(QDBusConnection bus, QString name, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_name(std::move(name))
    , m_watcher(m_name, m_bus, QDBusServiceWatcher::WatchForOwnerChange)
{
    // With no connection nothing is asked or watched, so the pending count stays zero, isSettled()
    // is true at once and settled() is never emitted.
    if (!m_bus.isConnected()) {
        return;
    }
    connect(&m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                // Marks that a live owner change has overtaken the initial NameHasOwner answer.
                m_ownerChangeSeen = true;
                update(!newOwner.isEmpty(), m_activatable);
            });
    ask(QStringLiteral("NameHasOwner"), {m_name}, [this](const QVariant& answer) {
        // An owner change seen meanwhile is newer than this answer.
        if (!m_ownerChangeSeen) {
            update(answer.toBool(), m_activatable);
        }
    });
    ask(QStringLiteral("ListActivatableNames"), {}, [this](const QVariant& answer) {
        // Activatability keeps whatever ownership is known when this answer arrives.
        update(m_owned, answer.toStringList().contains(m_name));
    });
}

void BusNamePresence::ask(const QString& method, const QVariantList& arguments,
                          std::function<void(const QVariant&)> then)
{
    QDBusMessage question = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                           QStringLiteral("/org/freedesktop/DBus"),
                                                           QStringLiteral("org.freedesktop.DBus"), method);
    question.setArguments(arguments);
    // Counted per question, so settled() fires only after both replies, as the count goes 2 → 1 →
    // 0.
    ++m_pendingAnswers;
    auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(question), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, then = std::move(then)](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        // An error (a bus that forbids the question) reads as "no".
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            then(reply.arguments().constFirst());
        }
        // Reached on errors too, so a refused question still counts toward settled().
        if (--m_pendingAnswers == 0) {
            emit settled();
        }
    });
}

void BusNamePresence::update(bool owned, bool activatable)
{
    // Compared before and after, so flipping owned while activatable stays true emits nothing.
    const bool was = isPresent();
    m_owned = owned;
    m_activatable = activatable;
    if (isPresent() != was) {
        emit presentChanged(isPresent());
    }
}

} // namespace quillvane
