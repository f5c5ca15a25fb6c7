#include "shell/SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace quillvane {

SingleInstance::SingleInstance(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
}

SingleInstance::~SingleInstance()
{
    if (m_owner) {
        m_bus.unregisterObject(QString::fromLatin1(objectPath));
        m_bus.unregisterService(QString::fromLatin1(serviceName));
    }
}

SingleInstance::Role SingleInstance::claimOrHandOver(const QStringList& arguments)
{
    if (!m_bus.isConnected()) {
        return Role::alone;
    }
    // The object first, so a launch that finds the name can always call it.
    m_bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportScriptableSlots);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> claimed =
        m_bus.interface()->registerService(QString::fromLatin1(serviceName), QDBusConnectionInterface::DontQueueService,
                                           QDBusConnectionInterface::DontAllowReplacement);
    if (claimed.isValid() && claimed.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_owner = true;
        return Role::first;
    }
    m_bus.unregisterObject(QString::fromLatin1(objectPath));

    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(serviceName), QString::fromLatin1(objectPath),
                                                       QStringLiteral("com.orvandel.ZemSecret"),
                                                       QStringLiteral("Activate"));
    call << arguments;
    const QDBusMessage answer = m_bus.call(call, QDBus::Block, 5000);
    if (answer.type() == QDBusMessage::ReplyMessage) {
        return Role::handedOver;
    }
    // The owner did not answer (it is ending, or hangs): run on our own
    // rather than leave the user with nothing.
    return Role::alone;
}

void SingleInstance::Activate(const QStringList& arguments)
{
    emit activationRequested(arguments);
}

} // namespace quillvane
