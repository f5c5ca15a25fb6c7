#pragma once

#include "platform/IdleTimeSource.h"

#include <QDBusConnection>

namespace quillvane {

// Idle time that a desktop service hands out over D-Bus in milliseconds, by
// one method call without arguments. The call waits at most a moment, so a
// hung service costs the poll little and counts as unavailable.
class DBusIdleTimeSource : public IdleTimeSource
{
public:
    struct Method
    {
        QString service;
        QString path;
        QString interface;
        QString name;
    };

    static constexpr int callTimeoutMs = 500;

    std::optional<double> secondsSinceLastInput() override;

protected:
    DBusIdleTimeSource(QDBusConnection bus, Method method);

private:
    QDBusConnection m_bus;
    Method m_method;
};

} // namespace quillvane
