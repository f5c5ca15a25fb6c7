#pragma once

#include "domain/AutoLockPolicy.h"
#include "models/SecretKind.h"
#include "platform/NotificationSettingsCommand.h"
#include "ui/SettingsForm.h"

#include <map>
#include <optional>

class QCheckBox;
class QPushButton;

namespace quillvane {

class AppPreferences;
class ChoicePicker;
class ExpiryNotifier;

// Settings › Security: when the vault locks by itself, the expiry each new
// or rotated value gets, and how long secrets stay on the clipboard, on
// screen and unlocked by one password prompt. Every change is stored at
// once.
class SecuritySettingsPage : public SettingsPage
{
    Q_OBJECT

public:
    // `notificationSettings`: the desktop's page the warning's button opens;
    // none leaves the button out.
    SecuritySettingsPage(AppPreferences& preferences, ExpiryNotifier& notifier,
                         std::optional<NotificationSettingsCommand> notificationSettings,
                         QWidget* parent = nullptr);

    ChoicePicker* idleTimeoutPicker() const { return m_idleTimeout; }
    QCheckBox* lockOnSleep() const { return m_lockOnSleep; }
    QCheckBox* lockOnScreenLock() const { return m_lockOnScreenLock; }
    QCheckBox* lockWhenHidden() const { return m_lockWhenHidden; }
    ChoicePicker* expiryPicker(SecretKind kind) const { return m_expiry.at(kind); }
    ChoicePicker* clipboardPicker() const { return m_clipboard; }
    ChoicePicker* revealPicker() const { return m_reveal; }
    ChoicePicker* authReusePicker() const { return m_authReuse; }
    // The orange "notifications are off" row, shown only when denied.
    QWidget* notificationsWarning() const { return m_notificationsWarning; }
    // Null when no settings page of the desktop is known.
    QPushButton* openNotificationSettingsButton() const { return m_openNotificationSettings; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCheckBox* addToggle(SettingsGroup* group, const QString& name, bool AutoLockPolicy::*flag);
    QWidget* makeNotificationsWarning(SettingsGroup* group);
    void showPreferences();
    void showNotificationsWarning();

    AppPreferences& m_preferences;
    ExpiryNotifier& m_notifier;
    std::optional<NotificationSettingsCommand> m_notificationSettings;

    ChoicePicker* m_idleTimeout = nullptr;
    QCheckBox* m_lockOnSleep = nullptr;
    QCheckBox* m_lockOnScreenLock = nullptr;
    QCheckBox* m_lockWhenHidden = nullptr;
    std::map<SecretKind, ChoicePicker*> m_expiry;
    ChoicePicker* m_clipboard = nullptr;
    ChoicePicker* m_reveal = nullptr;
    ChoicePicker* m_authReuse = nullptr;
    QWidget* m_notificationsWarning = nullptr;
    QPushButton* m_openNotificationSettings = nullptr;
};

} // namespace quillvane
