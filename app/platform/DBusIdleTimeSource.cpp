/*
 * Reads idle time from a desktop service with one blocking D-Bus call per reading, turning its
 * millisecond answer into seconds. The service, path, interface and method all come from the
 * Method given at construction.
 */
#include "platform/DBusIdleTimeSource.h"

#include <QDBusMessage>
#include <QMetaType>

namespace quillvane {

DBusIdleTimeSource::DBusIdleTimeSource(QDBusConnection bus, Method method)
    : m_bus(std::move(bus))
    , m_method(std::move(method))
{
}

std::optional<double> DBusIdleTimeSource::secondsSinceLastInput()
{
    if (!m_bus.isConnected()) {
        return std::nullopt;
    }
    const QDBusMessage call
        = QDBusMessage::createMethodCall(m_method.service, m_method.path, m_method.interface, m_method.name);
    // Blocks this thread for up to callTimeoutMs; a timeout comes back as an error reply and so
    // yields no value.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
        return std::nullopt;
    }
    const QVariant milliseconds = reply.arguments().constFirst();
    // "u" from the screen saver, "t" from Mutter; anything else is not an
    // answer we understand.
    const int type = milliseconds.metaType().id();
    if (type != QMetaType::UInt && type != QMetaType::ULongLong) {
        return std::nullopt;
    }
    // Milliseconds to fractional seconds: 90500 gives 90.5.
    return milliseconds.toULongLong() / 1000.0;
}

} // namespace quillvane
