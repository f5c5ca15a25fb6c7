#pragma once

#include "platform/DBusIdleTimeSource.h"

namespace quillvane {

// org.freedesktop.ScreenSaver.GetSessionIdleTime on the session bus: KDE
// Plasma (on X11 and Wayland) and other desktops that implement it. GNOME
// answers it with an error, so it reads as unavailable there.
class ScreenSaverIdleTimeSource final : public DBusIdleTimeSource
{
public:
    explicit ScreenSaverIdleTimeSource(QDBusConnection sessionBus);

    QString name() const override;
};

} // namespace quillvane
