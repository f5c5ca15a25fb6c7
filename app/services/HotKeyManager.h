#pragma once

#include "data/SettingsRepository.h"
#include "services/HotKey.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace quillvane {

class GlobalShortcut;

// The global shortcut that summons quick search: the stored combination,
// its registration with the desktop, and what a press does. Where the
// desktop offers no global shortcut to applications (GNOME on Wayland
// today), the user binds quickSearchCommand() as a custom shortcut of the
// desktop instead, and shortcutsAvailable() says so.
class HotKeyManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quillvane::HotKey hotKey READ hotKey WRITE setHotKey NOTIFY hotKeyChanged)
    Q_PROPERTY(bool registrationFailed READ registrationFailed NOTIFY registrationFailedChanged)
    Q_PROPERTY(QString failureReason READ failureReason NOTIFY failureReasonChanged)
    Q_PROPERTY(bool shortcutsAvailable READ shortcutsAvailable NOTIFY shortcutsAvailableChanged)

public:
    // Loads the stored combination; registers nothing. `shortcut` may be
    // null: this desktop has no global shortcuts.
    HotKeyManager(SettingsRepository settings, std::unique_ptr<GlobalShortcut> shortcut, QObject* parent = nullptr);
    ~HotKeyManager() override;

    // What a press does; called on the main thread, never from inside the
    // desktop's event delivery.
    std::function<void()> onPress;

    HotKey hotKey() const { return m_hotKey; }
    // Neither saves nor registers it (the recorder does both after).
    void setHotKey(const HotKey& hotKey);
    void saveHotKey();

    // The last registration was refused (or this desktop has no global
    // shortcuts): the combination does nothing.
    bool registrationFailed() const { return m_registrationFailed; }
    // Why, in the desktop's words; empty unless registrationFailed().
    QString failureReason() const { return m_failureReason; }
    bool shortcutsAvailable() const;

    // Connects presses to onPress and registers. Once, after launch.
    void start();
    // Replaces the registration with one for hotKey(). The answer may come
    // later (the desktop portal may ask the user first).
    void registerHotKey();

    // The argument that makes a second start of the application show the
    // panel of the running one, and the full command line to bind.
    static QString quickSearchOption() { return QStringLiteral("--quick-search"); }
    static QString quickSearchCommand();
    // What the settings row says where the desktop offers no global
    // shortcuts, with quickSearchCommand() in it.
    static QString customShortcutAdvice();

signals:
    void hotKeyChanged(const quillvane::HotKey& hotKey);
    void registrationFailedChanged(bool registrationFailed);
    void failureReasonChanged(const QString& failureReason);
    void shortcutsAvailableChanged(bool shortcutsAvailable);

private:
    void setOutcome(bool failed, const QString& reason);

    SettingsRepository m_settings;
    std::unique_ptr<GlobalShortcut> m_shortcut;
    HotKey m_hotKey;
    bool m_registrationFailed = false;
    QString m_failureReason;
    bool m_started = false;
};

} // namespace quillvane
