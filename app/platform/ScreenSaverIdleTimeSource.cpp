/*
 * Reads the session idle time by calling GetSessionIdleTime on the org.freedesktop.ScreenSaver
 * service over the session bus, reusing the generic D-Bus idle source and giving it its own name.
 */
#include "platform/ScreenSaverIdleTimeSource.h"

namespace quillvane {

ScreenSaverIdleTimeSource::ScreenSaverIdleTimeSource(QDBusConnection sessionBus)
    : DBusIdleTimeSource(std::move(sessionBus),
                         {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                          QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("GetSessionIdleTime")})
{
}

QString ScreenSaverIdleTimeSource::name() const
{
    return QStringLiteral("ScreenSaver");
}

} // namespace quillvane
