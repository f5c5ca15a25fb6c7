/*
 * Picks the global-shortcut facility that matches the running Qt platform and session.
 */
#include "platform/GlobalShortcut.h"

#include "platform/PortalGlobalShortcut.h"
#include "platform/WaylandSession.h"
#include "platform/X11GlobalShortcut.h"

#include <QDBusConnection>
#include <QGuiApplication>

namespace quillvane {

QString GlobalShortcut::unavailableReason()
{
    return tr("This desktop offers no global shortcuts to applications.");
}

std::unique_ptr<GlobalShortcut> GlobalShortcut::forDesktop(const QDBusConnection& sessionBus)
{
    const QString platform = QGuiApplication::platformName();
    // xcb outside a Wayland session means a real X server, where key grabs work.
    if (platform == QLatin1String("xcb") && !runsInWaylandSession()) {
        return X11GlobalShortcut::forApplication();
    }
    // An xcb client inside a Wayland session goes through the portal as a native Wayland one does;
    // without a session bus nothing is offered.
    if ((platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("xcb"))
        && sessionBus.isConnected()) {
        return std::make_unique<PortalGlobalShortcut>(sessionBus);
    }
    return nullptr;
}

} // namespace quillvane
