#pragma once

#include "services/HotKey.h"

#include <QObject>
#include <QString>

#include <memory>

class QDBusConnection;

namespace quillvane {

// One keyboard shortcut that reaches the application from whatever the user
// is doing. Each desktop offers this differently: the X server grabs keys
// for any client, Wayland compositors only through the desktop portal, and
// some desktops not at all. Used from the main thread only.
class GlobalShortcut : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The facility of the desktop the application runs on: X11 on "xcb",
    // the portal on "wayland", else none (null).
    static std::unique_ptr<GlobalShortcut> forDesktop(const QDBusConnection& sessionBus);

    // What a refusal says when the desktop has no global shortcuts.
    static QString unavailableReason();

    // False when this desktop offers global shortcuts to no application;
    // may turn false once the desktop was asked.
    virtual bool isAvailable() const = 0;

    // Replaces the current registration with one for `hotKey`. The answer
    // comes as registered() or refused(), while this runs or later; an
    // answer to an earlier call that was replaced is never given.
    virtual void registerHotKey(const HotKey& hotKey) = 0;
    // Releases the registration; no activated() follows.
    virtual void unregisterHotKey() = 0;

signals:
    // The registered shortcut was pressed (once per press, not per repeat).
    void activated();
    void registered();
    // Nothing is registered; `reason` says why, for the settings screen.
    void refused(const QString& reason);
    void availabilityChanged(bool available);
};

} // namespace quillvane
