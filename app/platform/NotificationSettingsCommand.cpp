/*
 * Finds the running desktop's notification settings program in a fixed table and launches it
 * detached. find walks the names in $XDG_CURRENT_DESKTOP in their order and, for each name, the
 * table rows in order, returning the first row whose program the finder locates. forThisDesktop
 * supplies the real environment and a PATH lookup, and start launches the result.
 */
#include "platform/NotificationSettingsCommand.h"

#include <QProcess>
#include <QStandardPaths>

#include <array>

namespace quillvane {

namespace {

// One table row: the desktop it belongs to, the program to look up, and an optional single
// argument.
struct KnownPage
{
    const char* desktop; // as XDG_CURRENT_DESKTOP names it
    const char* program;
    const char* argument; // null: none
};

// Best first within a desktop (Plasma 6 before Plasma 5).
constexpr std::array<KnownPage, 6> knownPages{{
    {"GNOME", "gnome-control-center", "notifications"},
    {"KDE", "systemsettings", "kcm_notifications"},
    {"KDE", "systemsettings5", "kcm_notifications"},
    {"XFCE", "xfce4-notifyd-config", nullptr},
    {"X-Cinnamon", "cinnamon-settings", "notifications"},
    {"Unity", "gnome-control-center", "notifications"},
}};

} // namespace

std::optional<NotificationSettingsCommand> NotificationSettingsCommand::find(const QString& currentDesktop,
                                                                             const ExecutableFinder& findExecutable)
{
    const QStringList desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Desktop order beats table order: for "X-Cinnamon:GNOME", cinnamon-settings is tried before
    // gnome-control-center. An uninstalled program falls through to the next matching row, then to
    // the next name.
    for (const QString& desktop : desktops) {
        for (const KnownPage& page : knownPages) {
            // Case-insensitive, so "kde" still matches the "KDE" rows.
            if (desktop.compare(QLatin1String(page.desktop), Qt::CaseInsensitive) != 0) {
                continue;
            }
            const QString path = findExecutable(QLatin1String(page.program));
            if (path.isEmpty()) {
                continue;
            }
            NotificationSettingsCommand command{path, {}};
            // A null argument, as for Xfce, launches the program with no arguments at all.
            if (page.argument) {
                command.arguments << QLatin1String(page.argument);
            }
            return command;
        }
    }
    return std::nullopt;
}

std::optional<NotificationSettingsCommand> NotificationSettingsCommand::forThisDesktop()
{
    return find(qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                [](const QString& name) { return QStandardPaths::findExecutable(name); });
}

bool NotificationSettingsCommand::start() const
{
    // True only says the process was launched; whether the page actually opened is not checked.
    return QProcess::startDetached(program, arguments);
}

} // namespace quillvane
