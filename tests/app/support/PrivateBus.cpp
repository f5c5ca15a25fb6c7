#include "support/PrivateBus.h"

#include <stdexcept>

namespace quillvane::testing {

PrivateBus::PrivateBus(const std::filesystem::path& dir)
    : m_bus(dir, SessionBus::Keyring::none)
    // Named after the bus's address: Qt hands out an existing connection of
    // the same name instead of a new one.
    , m_connectionName(QStringLiteral("test-bus ") + QString::fromStdString(m_bus.address()))
{
    const QDBusConnection connection
        = QDBusConnection::connectToBus(QString::fromStdString(m_bus.address()), m_connectionName);
    if (!connection.isConnected()) {
        throw std::runtime_error("cannot connect to the private bus at " + m_bus.address());
    }
}

PrivateBus::~PrivateBus()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
}

} // namespace quillvane::testing
