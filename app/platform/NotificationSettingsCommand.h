#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quillvane {

// The running desktop's own page of notification settings, where one is
// known and installed: GNOME's control centre, KDE's system settings,
// Xfce's and Cinnamon's. Another desktop's tool is never offered: its
// settings would not govern this desktop's notifications.
struct NotificationSettingsCommand
{
    QString program;
    QStringList arguments;

    using ExecutableFinder = std::function<QString(const QString& name)>;

    // `currentDesktop` is $XDG_CURRENT_DESKTOP (colon-separated names);
    // `findExecutable` gives a program's path, empty when not installed.
    static std::optional<NotificationSettingsCommand> find(const QString& currentDesktop,
                                                           const ExecutableFinder& findExecutable);
    // The same for this session: its desktop, programs on PATH.
    static std::optional<NotificationSettingsCommand> forThisDesktop();

    // Starts it apart from this process; false when it could not start.
    bool start() const;

    bool operator==(const NotificationSettingsCommand&) const = default;
};

} // namespace quillvane
