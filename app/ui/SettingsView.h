#pragma once

#include "models/DesktopFacilitiesModel.h"
#include "models/SettingsSection.h"
#include "models/Timestamp.h"
#include "platform/NotificationSettingsCommand.h"
#include "shell/AppLocale.h"
#include "shell/ThemePreference.h"

#include <QDBusConnection>
#include <QStackedWidget>

#include <functional>
#include <optional>

class QSettings;

namespace quillvane {

class AppPreferences;
class AppServices;
class AppearanceSettingsPage;
class BackupManager;
class BackupPane;
class ExpiryNotifier;
class GeneralSettingsPage;
class HotKeyManager;
class IdleMonitor;
class LoginItemManager;
class SecuritySettingsPage;
class SessionEvents;
class SettingsSectionList;

// The detail column while Settings is selected: the page of the chosen
// section (General, Security, Backup, Appearance). There is no Save: every
// control writes through at once, to the vault's settings or, for theme
// and language, to the user defaults.
class SettingsView : public QStackedWidget
{
    Q_OBJECT

public:
    // What the screen works with. The references must outlive the view.
    struct Services
    {
        AppPreferences& preferences;
        BackupManager& backup;
        ExpiryNotifier& notifier;
        HotKeyManager& hotKeys;
        LoginItemManager& loginItem;
        IdleMonitor& idleMonitor;
        SessionEvents& sessionEvents;
        // Where theme and language are kept.
        QSettings& userDefaults;
        // Puts a chosen theme into effect (AppTheme::apply).
        std::function<void(ThemePreference)> applyTheme;
        DesktopFacilitiesModel::VaultKeyHolder keyHolder = DesktopFacilitiesModel::VaultKeyHolder::tpm;
        std::function<bool()> trayAvailable = {};
        std::optional<NotificationSettingsCommand> notificationSettings = {};
        QDBusConnection sessionBus = QDBusConnection(QString());
        QDBusConnection systemBus = QDBusConnection(QString());
        Clock clock = systemClock();

        // The application's: its services, this desktop's tray, notification
        // settings and buses.
        static Services of(AppServices& services, QSettings& userDefaults,
                           std::function<void(ThemePreference)> applyTheme);
    };

    explicit SettingsView(Services services, QWidget* parent = nullptr);
    ~SettingsView() override;

    SettingsSection section() const;
    void showSection(SettingsSection section);
    // Shows what `list` selects, now and whenever it changes.
    void follow(SettingsSectionList& list);

    GeneralSettingsPage* generalPage() const { return m_general; }
    SecuritySettingsPage* securityPage() const { return m_security; }
    BackupPane* backupPane() const { return m_backup; }
    AppearanceSettingsPage* appearancePage() const { return m_appearance; }
    DesktopFacilitiesModel& desktopFacilities() { return *m_desktop; }

signals:
    // The user chose a language; it is already stored. The owner of the
    // translator installs it, and every window retranslates.
    void languageChosen(quillvane::AppLocale locale);

private:
    DesktopFacilitiesModel* m_desktop = nullptr;
    GeneralSettingsPage* m_general = nullptr;
    SecuritySettingsPage* m_security = nullptr;
    BackupPane* m_backup = nullptr;
    AppearanceSettingsPage* m_appearance = nullptr;
};

} // namespace quillvane
