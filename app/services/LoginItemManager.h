#pragma once

#include <QCoreApplication>
#include <QString>

#include <stdexcept>

namespace quillvane {

// Starting the application at login, through the desktop's autostart
// folder (XDG Autostart): an entry "quillvane.desktop" whose Exec is this
// binary's absolute path. The entry itself is the only state: every call
// reads it anew, so a change made elsewhere (a file manager, another copy
// of the application) shows at once. An entry is ours when its Exec names
// this binary; Hidden=true (the desktop's own way of switching an entry
// off) counts as off. There is no approval step on this platform.
class LoginItemManager
{
    Q_DECLARE_TR_FUNCTIONS(LoginItemManager)

public:
    // Writing or removing the entry failed; message() is for the settings screen.
    class Error : public std::runtime_error
    {
    public:
        explicit Error(const QString& message)
            : std::runtime_error(message.toStdString())
            , m_message(message)
        {
        }
        QString message() const { return m_message; }

    private:
        QString m_message;
    };

    // `autostartDirectory` holds the entry; `executablePath` is what it starts.
    LoginItemManager(QString autostartDirectory, QString executablePath);

    // $XDG_CONFIG_HOME/autostart (~/.config/autostart when that is unset or
    // not absolute) and the running binary.
    static LoginItemManager forThisApplication();
    static QString defaultAutostartDirectory();

    // The entry as written for `executablePath`.
    static QString entryText(const QString& executablePath);

    QString entryPath() const;
    // Our entry is there and not hidden.
    bool isEnabled() const;

    // Writes the entry atomically unless ours is already on. Returns whether
    // the user still has to approve it elsewhere: never here. Throws Error.
    bool enable();
    // Removes our entry; nothing to do (and no error) when it is not on.
    // Throws Error.
    void disable();

private:
    QString m_autostartDirectory;
    QString m_executablePath;
};

} // namespace quillvane
