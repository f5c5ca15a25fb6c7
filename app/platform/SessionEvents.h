#pragma once

#include <QObject>

namespace quillvane {

// What the login session tells about itself: the computer is about to sleep
// or has woken, the screen was locked or unlocked. Each kind of event comes
// from a source that a given desktop may lack; isAvailable() says which are
// there, so the settings screen can tell the user what will not happen.
class SessionEvents : public QObject
{
    Q_OBJECT

public:
    enum class Source {
        sleep,                  // willSleep and didWake
        freedesktopScreenSaver, // screenLocked / screenUnlocked (KDE and others)
        gnomeScreenSaver,       // screenLocked / screenUnlocked (GNOME)
        loginSession,           // screenLocked / screenUnlocked asked of this login session
    };
    Q_ENUM(Source)

    virtual bool isAvailable(Source source) const = 0;

    // Whether at least one source reports screen locks.
    bool screenLockAvailable() const
    {
        return isAvailable(Source::freedesktopScreenSaver) || isAvailable(Source::gnomeScreenSaver)
            || isAvailable(Source::loginSession);
    }

signals:
    void willSleep();
    void didWake();
    // One per report: two sources reporting one lock give two signals.
    void screenLocked();
    void screenUnlocked();
    void availabilityChanged();

protected:
    using QObject::QObject;
};

} // namespace quillvane
