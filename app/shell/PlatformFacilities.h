#pragma once

#include <memory>

namespace quillvane {

class DesktopNotifications;
class FileDialogs;
class GlobalShortcut;
class IdleTimeSource;
class SessionEvents;
class SystemClipboard;

// The desktop facilities the services run on, each behind its small
// interface. The application takes the running desktop's; tests hand in
// their doubles. A facility this desktop lacks is still there and says so
// through its availability; only the global shortcut may be null.
struct PlatformFacilities
{
    std::unique_ptr<SystemClipboard> clipboard;
    std::unique_ptr<SessionEvents> sessionEvents;
    std::unique_ptr<IdleTimeSource> idleTime;
    std::unique_ptr<DesktopNotifications> notifications;
    std::unique_ptr<FileDialogs> fileDialogs;
    std::unique_ptr<GlobalShortcut> globalShortcut;

    PlatformFacilities();
    PlatformFacilities(PlatformFacilities&&) noexcept;
    PlatformFacilities& operator=(PlatformFacilities&&) noexcept;
    ~PlatformFacilities();

    // This desktop's: the Qt clipboard, logind and the screen savers on the
    // system and session buses, the X server's or the desktop's idle time,
    // the freedesktop notification service, Qt's file dialogs, and X11 key
    // grabs or the desktop portal's global shortcuts. Needs a QApplication.
    static PlatformFacilities forThisDesktop();
};

} // namespace quillvane
