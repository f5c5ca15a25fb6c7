/*
 * Runs one launch: the stored language and theme first, then the services on the production
 * database with the given TPM and keychain, then the main window, tray and delegate, and the event
 * loop unless the delegate ends the launch. Everything lives on run()'s stack, so the lambdas
 * holding references stay valid until exec() returns.
 */
#include "shell/QuillvaneApp.h"

#include "platform/PortalColorScheme.h"
#include "services/HotKeyManager.h"
#include "shell/AppDatabaseLocation.h"
#include "shell/AppDelegate.h"
#include "shell/AppLanguage.h"
#include "shell/AppServices.h"
#include "shell/SingleInstance.h"
#include "shell/ThemePreference.h"
#include "ui/AppTheme.h"
#include "ui/AppTrayIcon.h"
#include "ui/MainWindow.h"
#include "ui/QuickSearchPanel.h"

#include <QApplication>
#include <QSettings>

namespace quillvane {

QuillvaneApp::QuillvaneApp(QSettings& userDefaults, StartupAlertPresenter& alerts, TpmDevice tpmDevice,
                           std::shared_ptr<KeychainStoring> keychain)
    : m_userDefaults(userDefaults)
    , m_alerts(alerts)
    , m_tpmDevice(std::move(tpmDevice))
    , m_keychain(std::move(keychain))
{
}

int QuillvaneApp::run(const QStringList& arguments)
{
    // The language comes first: the startup alert is already translated.
    AppLanguage language(m_userDefaults);
    language.applyStored();
    PortalColorScheme desktopColorScheme(QDBusConnection::sessionBus());
    AppTheme theme(&desktopColorScheme);
    theme.apply(storedThemePreference(m_userDefaults));

    // The null sealer makes the services seal with the TPM key and keep its blob in the keychain.
    AppServices services(
        AppServices::Config{AppDatabaseLocation::productionPath(), m_tpmDevice, m_keychain, m_platform, nullptr});
    services.setLanguageSwitch([&language](AppLocale locale) { language.switchTo(locale); });
    services.setThemeSwitch([&theme](ThemePreference preference) { theme.apply(preference); });
    MainWindow mainWindow;
    if (services.runsOnSoftwareTpm()) {
        mainWindow.markAsSoftwareTpmTryOut();
    }
    AppTrayIcon tray;
    AppDelegate delegate(services, m_alerts, mainWindow, tray, &m_userDefaults);
    // Later launches' arguments reach the delegate; the main window as context ends the connection
    // when it goes.
    if (m_instance) {
        QObject::connect(m_instance, &SingleInstance::activationRequested, &mainWindow,
                         [&delegate](const QStringList& later) { delegate.handleLaunchArguments(later); });
    }
    // An exit status here ends the launch before the event loop.
    if (const auto exitStatus = delegate.didFinishLaunching()) {
        return *exitStatus;
    }
    if (arguments.contains(HotKeyManager::quickSearchOption())) {
        delegate.handleLaunchArguments(arguments);
    }
    // Runs while the services still exist, before exec() returns and the stack unwinds.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &mainWindow, [&services] { services.prepareToQuit(); });
    return QApplication::exec();
}

} // namespace quillvane
