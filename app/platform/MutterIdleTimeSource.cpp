/*
 * Points the generic D-Bus idle-time reader at the GetIdletime method of Mutter's core idle
 * monitor on the session bus, and names this source "Mutter".
 */
#include "platform/MutterIdleTimeSource.h"

namespace quillvane {

MutterIdleTimeSource::MutterIdleTimeSource(QDBusConnection sessionBus)
    : DBusIdleTimeSource(std::move(sessionBus),
                         {QStringLiteral("org.gnome.Mutter.IdleMonitor"),
                          QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
                          QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("GetIdletime")})
{
}

QString MutterIdleTimeSource::name() const
{
    return QStringLiteral("Mutter");
}

} // namespace quillvane
