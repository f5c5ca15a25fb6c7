#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace quillvane {

class BusNamePresence;
class ExpiryNotifier;
class HotKeyManager;
class IdleMonitor;
class SessionEvents;

// What this desktop offers the application, one facility at a time, for
// the settings screen's "This desktop" group: whether it is there, where it
// comes from, and what the user goes without when it is not. Follows the
// services' own availability signals; refresh() reads the tray again
// (it has no signal) and asks the notification service anew.
class DesktopFacilitiesModel : public QObject
{
    Q_OBJECT

public:
    enum class Facility {
        idleTime,
        sleepSignal,
        screenLockSignal,
        tray,
        globalShortcut,
        notifications,
        secretService,
        tpm,
        polkit,
    };
    // unknown: not answered yet (notifications not asked, a bus still
    // answering).
    enum class State { available, missing, unknown };
    // Who holds the vault key: a TPM chip, a software TPM (the try-out
    // profile), or nothing usable (a startup failure).
    enum class VaultKeyHolder { tpm, softwareTpm, none };

    struct Row
    {
        Facility facility;
        State state;
        QString title;       // "Idle time"
        QString status;      // "Available — X11"
        QString consequence; // what is lost; empty unless missing
    };

    struct Sources
    {
        const SessionEvents& sessionEvents;
        const IdleMonitor& idleMonitor;
        const HotKeyManager& hotKeys;
        ExpiryNotifier& notifier;
        std::function<bool()> trayAvailable;
        VaultKeyHolder keyHolder;
        // Where the Secret Service and polkit are looked for.
        QDBusConnection sessionBus;
        QDBusConnection systemBus;
    };

    static constexpr const char* secretServiceName = "org.freedesktop.secrets";
    static constexpr const char* polkitName = "org.freedesktop.PolicyKit1";

    explicit DesktopFacilitiesModel(Sources sources, QObject* parent = nullptr);
    ~DesktopFacilitiesModel() override;

    // Every facility in the order of Facility, texts in the interface
    // language of the moment.
    QList<Row> rows() const;
    Row row(Facility facility) const;

    // Reads the tray's availability again and asks whether notifications
    // can be shown (the answer comes later).
    void refresh();

signals:
    void changed();

private:
    State state(Facility facility) const;

    Sources m_sources;
    BusNamePresence* m_secretService = nullptr;
    BusNamePresence* m_polkit = nullptr;
    bool m_trayAvailable = false;
};

} // namespace quillvane
