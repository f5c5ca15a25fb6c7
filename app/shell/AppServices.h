#pragma once

#include "common/BackgroundTasks.h"
#include "custody/KeychainStoring.h"
#include "custody/TpmDevice.h"
#include "custody/TpmSealer.h"
#include "data/AppDatabase.h"
#include "data/ItemRepository.h"
#include "data/ProjectRepository.h"
#include "data/SettingsRepository.h"
#include "data/TagRepository.h"
#include "domain/SecretVault.h"
#include "models/AppNavigationState.h"
#include "models/ItemActions.h"
#include "models/QuickSearchModel.h"
#include "services/BackupManager.h"
#include "services/ClipboardService.h"
#include "services/ExpiryNotifier.h"
#include "services/HotKeyManager.h"
#include "services/IdleMonitor.h"
#include "services/LoginItemManager.h"
#include "services/VaultSession.h"
#include "shell/AppLocale.h"
#include "shell/AppPreferences.h"
#include "shell/PlatformFacilities.h"
#include "shell/ThemePreference.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quillvane {

class QuickSearchPanel;

// The composition root: owns every long-lived service for the life of the
// process and ties them together with their callbacks. main() creates
// exactly one and passes it down; there is no global instance.
// Construction never fails half-way: when the vault cannot be opened, the
// first failure is recorded in startupFailure() and a substitute is put in
// place, and the launch step shows the failure and quits without starting
// anything (start() is then never called).
//
// Main thread only; needs a QApplication.
class AppServices
{
public:
    struct Config
    {
        // Where the vault database lives (AppDatabaseLocation::productionPath()
        // in the application, a temporary directory in tests).
        QString databasePath;
        // The TPM that holds the vault key: TpmDevice::fromEnvironment() in
        // the application, a private swtpm in tests.
        TpmDevice tpmDevice;
        // Where the key's blob is kept: the Secret Service in the
        // application. Must not be null.
        std::shared_ptr<KeychainStoring> keychain;
        // The desktop facilities; this desktop's when not given.
        std::function<PlatformFacilities()> platform;
        // Tests only: seal with this instead of the TPM key (the TPM and
        // the keychain are then left alone).
        std::shared_ptr<SecretSealing> sealer;
    };

    explicit AppServices(const Config& config);
    ~AppServices();

    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // The launch of the services: the idle monitor, the hot key, the expiry
    // notifier, and the purge of Trash items 30 days old or older (on a
    // worker). Only after a launch without a startup failure.
    void start();

    // The window behind "show the main window" (the hot key while locked, a
    // notification, the quick search's open): set once by the launch.
    void setMainWindowPresenter(std::function<void()> present) { m_presentMainWindow = std::move(present); }

    // What choosing a language in Settings does: AppLanguage::switchTo of
    // the launch's AppLanguage (stores the preference, installs the
    // catalogues, every window retranslates at once). Set once by the
    // launch; before that (tests without a launch) switching does nothing.
    void setLanguageSwitch(std::function<void(AppLocale)> switchTo) { m_switchLanguage = std::move(switchTo); }
    // What choosing a theme does: AppTheme::apply of the launch's theme.
    void setThemeSwitch(std::function<void(ThemePreference)> apply) { m_applyTheme = std::move(apply); }
    void applyTheme(ThemePreference theme)
    {
        if (m_applyTheme) {
            m_applyTheme(theme);
        }
    }
    void switchLanguage(AppLocale locale)
    {
        if (m_switchLanguage) {
            m_switchLanguage(locale);
        }
    }

    // The open database: the file at the configured path, or an in-memory
    // one after a failure (which the launch never lets anything write to).
    AppDatabase& database() { return m_database; }
    const AppDatabase& database() const { return m_database; }

    // All sealed-secret operations. It owns the sealer.
    SecretVault& vault() { return m_vault; }

    // The TPM sealer the vault uses, kept for the authentication-reuse
    // preference; null when a startup failure put a substitute in place.
    TpmSealer* tpmSealer() const { return m_tpmSealer.get(); }

    // True when the vault key is held by a software TPM (the try-out
    // profile), decided from the device actually in use.
    bool runsOnSoftwareTpm() const;

    // Why opening the vault failed; absent when it succeeded.
    const std::optional<QString>& startupFailure() const { return m_startupFailure; }

    ItemRepository& items() { return m_items; }
    ProjectRepository& projects() { return m_projects; }
    TagRepository& tags() { return m_tags; }
    SettingsRepository& settings() { return m_settings; }
    BackgroundTasks& tasks() { return m_tasks; }
    AppPreferences& preferences() { return m_preferences; }
    ClipboardService& clipboard() { return m_clipboard; }
    VaultSession& session() { return m_session; }
    IdleMonitor& idleMonitor() { return m_idleMonitor; }
    AppNavigationState& navigation() { return m_navigation; }
    ItemActions& actions() { return m_actions; }
    BackupManager& backup() { return m_backup; }
    HotKeyManager& hotKeys() { return m_hotKeys; }
    QuickSearchModel& quickSearchModel() { return m_quickSearchModel; }
    QuickSearchPanel& quickSearch() { return *m_quickSearch; }
    ExpiryNotifier& expiryNotifier() { return m_expiryNotifier; }
    LoginItemManager& loginItem() { return m_loginItem; }
    const PlatformFacilities& platform() const { return m_platform; }

    // What quitting does before the process ends: our clipboard copy goes
    // and the authentication session ends.
    void prepareToQuit();

private:
    struct OpenedVault
    {
        AppDatabase database;
        std::shared_ptr<SecretSealing> sealer;
        std::shared_ptr<TpmSealer> tpmSealer;
        std::optional<QString> failure;
    };
    // The database first, then the key, only when the database opened: the
    // first failure ends the opening and is the one reported.
    static OpenedVault openVault(const Config& config);

    AppServices(const Config& config, OpenedVault opened);

    void installCallbacks();
    void presentMainWindow();
    // The hot key: the window while locked, else the quick search shown or
    // hidden.
    void hotKeyPressed();

    // Declaration order is construction order: the database comes first,
    // the services that use it are added after it.
    std::optional<QString> m_startupFailure;
    AppDatabase m_database;
    TpmDevice m_tpmDevice;
    std::shared_ptr<TpmSealer> m_tpmSealer;
    SecretVault m_vault;
    ItemRepository m_items;
    ProjectRepository m_projects;
    TagRepository m_tags;
    SettingsRepository m_settings;
    PlatformFacilities m_platform;
    // After the vault: destroyed before it, waiting for the work in flight.
    BackgroundTasks m_tasks;
    AppPreferences m_preferences;
    ClipboardService m_clipboard;
    VaultSession m_session;
    IdleMonitor m_idleMonitor;
    AppNavigationState m_navigation;
    ItemActions m_actions;
    QuickSearchModel m_quickSearchModel;
    std::unique_ptr<QuickSearchPanel> m_quickSearch;
    HotKeyManager m_hotKeys;
    ExpiryNotifier m_expiryNotifier;
    BackupManager m_backup;
    LoginItemManager m_loginItem;
    std::function<void()> m_presentMainWindow;
    std::function<void(AppLocale)> m_switchLanguage;
    std::function<void(ThemePreference)> m_applyTheme;
};

} // namespace quillvane
