#pragma once

#include "platform/DBusIdleTimeSource.h"

namespace quillvane {

// GNOME's compositor: org.gnome.Mutter.IdleMonitor.GetIdletime of the core
// monitor on the session bus, the one reading GNOME on Wayland offers.
class MutterIdleTimeSource final : public DBusIdleTimeSource
{
public:
    explicit MutterIdleTimeSource(QDBusConnection sessionBus);

    QString name() const override;
};

} // namespace quillvane
