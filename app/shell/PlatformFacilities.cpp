/*
 * Assembles the running desktop's facilities, each from the Qt clipboard, Qt's dialogs or a D-Bus
 * connection, and keeps the struct's special members out of line.
 */
#include "shell/PlatformFacilities.h"

#include "platform/DesktopNotifications.h"
#include "platform/FileDialogs.h"
#include "platform/FreedesktopNotifications.h"
#include "platform/GlobalShortcut.h"
#include "platform/IdleTimeSource.h"
#include "platform/IdleTimeSourceChain.h"
#include "platform/LinuxSessionEvents.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtSystemClipboard.h"
#include "platform/SessionEvents.h"
#include "platform/SystemClipboard.h"

#include <QDBusConnection>
#include <QGuiApplication>

namespace quillvane {

// Defaulted here, where every facility type is complete, so the unique pointers can destroy them;
// the header only forward-declares these types.
PlatformFacilities::PlatformFacilities() = default;
PlatformFacilities::PlatformFacilities(PlatformFacilities&&) noexcept = default;
PlatformFacilities& PlatformFacilities::operator=(PlatformFacilities&&) noexcept = default;
PlatformFacilities::~PlatformFacilities() = default;

PlatformFacilities PlatformFacilities::forThisDesktop()
{
    // One session bus connection serves the session events, idle time, notifications and global
    // shortcut; the session events also take the system bus.
    const QDBusConnection sessionBus = QDBusConnection::sessionBus();
    PlatformFacilities platform;
    platform.clipboard = std::make_unique<QtSystemClipboard>(*QGuiApplication::clipboard());
    platform.sessionEvents = std::make_unique<LinuxSessionEvents>(QDBusConnection::systemBus(), sessionBus,
                                                                  qEnvironmentVariable("XDG_SESSION_ID"));
    platform.idleTime = IdleTimeSourceChain::forDesktop(sessionBus);
    platform.notifications = std::make_unique<FreedesktopNotifications>(sessionBus);
    platform.fileDialogs = std::make_unique<QtFileDialogs>();
    // The one facility allowed to come back null.
    platform.globalShortcut = GlobalShortcut::forDesktop(sessionBus);
    return platform;
}

} // namespace quillvane
