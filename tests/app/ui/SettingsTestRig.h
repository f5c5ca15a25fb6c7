#pragma once

#include "common/BackgroundTasks.h"
#include "core/domain/VaultTestSupport.h"
#include "data/ItemRepository.h"
#include "doubles/FakeDesktopNotifications.h"
#include "doubles/FakeGlobalShortcut.h"
#include "doubles/FakeIdleTimeSource.h"
#include "doubles/FakeSessionEvents.h"
#include "doubles/ScriptedFileDialogs.h"
#include "services/BackupManager.h"
#include "services/ExpiryNotifier.h"
#include "services/HotKeyManager.h"
#include "services/IdleMonitor.h"
#include "services/LoginItemManager.h"
#include "shell/AppPreferences.h"
#include "ui/ChoicePicker.h"
#include "ui/SettingsView.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace quillvane::testing {

// The services the settings screen works with, over a vault in an
// in-memory database with the software sealer and the desktop's doubles:
// notifications, session events, idle time, global shortcut, file choosers.
// Theme and language go to an INI file in a temporary folder, the autostart
// entry to another. Services are opened by open() (after the test stored
// what they should load), the screen by view().
struct SettingsRig
{
    testing_support::VaultFixture fixture;
    SettingsRepository settings{fixture.database.dbQueue()};
    ScriptedFileDialogs dialogs;
    FakeDesktopNotifications notifications;
    FakeSessionEvents sessionEvents;
    std::shared_ptr<FakeIdleTimeSource::State> idle = std::make_shared<FakeIdleTimeSource::State>();
    QTemporaryDir folder;
    QSettings userDefaults{folder.filePath("defaults.ini"), QSettings::IniFormat};
    LoginItemManager loginItem{folder.filePath("config/autostart"), QStringLiteral("/usr/bin/quillvane")};
    std::vector<ThemePreference> appliedThemes;
    std::unique_ptr<NotificationSettingsCommand> notificationSettings; // none unless the test sets one
    bool globalShortcuts = true; // false: a desktop without them

    std::unique_ptr<AppPreferences> preferences;
    std::unique_ptr<BackupManager> backup;
    std::unique_ptr<ExpiryNotifier> notifier;
    std::unique_ptr<HotKeyManager> hotKeys;
    std::unique_ptr<IdleMonitor> idleMonitor;
    std::unique_ptr<SettingsView> settingsView;
    // Last, so it finishes its work before anything that work touches goes.
    BackgroundTasks tasks{1};

    ~SettingsRig()
    {
        settingsView.reset();
        tasks.waitForDone();
    }

    void open()
    {
        preferences = std::make_unique<AppPreferences>(settings);
        backup = std::make_unique<BackupManager>(fixture.vault, settings, tasks, dialogs, fixture.clock.clock());
        notifier = std::make_unique<ExpiryNotifier>(ItemRepository(fixture.database.dbQueue()), settings,
                                                    notifications, sessionEvents, tasks,
                                                    [](const QString&) {});
        hotKeys = std::make_unique<HotKeyManager>(
            settings, globalShortcuts ? std::make_unique<FakeGlobalShortcut>() : std::unique_ptr<FakeGlobalShortcut>());
        idleMonitor = std::make_unique<IdleMonitor>(std::make_unique<FakeIdleTimeSource>(idle, "X11"), sessionEvents,
                                                    [this] { return preferences->autoLock(); }, [] {});
    }

    SettingsView& view()
    {
        if (!preferences)
            open();
        if (!settingsView) {
            settingsView = std::make_unique<SettingsView>(SettingsView::Services{
                .preferences = *preferences,
                .backup = *backup,
                .notifier = *notifier,
                .hotKeys = *hotKeys,
                .loginItem = loginItem,
                .idleMonitor = *idleMonitor,
                .sessionEvents = sessionEvents,
                .userDefaults = userDefaults,
                .applyTheme = [this](ThemePreference theme) { appliedThemes.push_back(theme); },
                .trayAvailable = [] { return false; },
                .notificationSettings = notificationSettings ? std::optional(*notificationSettings) : std::nullopt,
                .clock = fixture.clock.clock(),
            });
            settingsView->resize(760, 900);
        }
        return *settingsView;
    }

    template <typename T = QWidget>
    T* find(const QString& name)
    {
        return view().findChild<T*>(name);
    }
};

// The user picks the option with this value, as a click in the list would.
inline void choose(ChoicePicker* picker, int value)
{
    const int index = picker->findData(value);
    QVERIFY2(index >= 0, "no such option");
    picker->setCurrentIndex(index);
    emit picker->activated(index);
}

} // namespace quillvane::testing
