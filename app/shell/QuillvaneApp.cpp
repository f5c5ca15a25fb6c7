#include "shell/QuillvaneApp.h"

#include "services/HotKeyManager.h"
#include "shell/AppDatabaseLocation.h"
#include "shell/AppDelegate.h"
#include "shell/AppLocale.h"
#include "shell/AppServices.h"
#include "shell/AppTranslator.h"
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
    AppTranslator translator;
    translator.apply(appLocaleInEffect(m_userDefaults));
    AppTheme theme;
    theme.apply(storedThemePreference(m_userDefaults));

    AppServices services(
        AppServices::Config{AppDatabaseLocation::productionPath(), m_tpmDevice, m_keychain, m_platform, nullptr});
    MainWindow mainWindow;
    if (services.runsOnSoftwareTpm()) {
        mainWindow.markAsSoftwareTpmTryOut();
    }
    AppTrayIcon tray;
    AppDelegate delegate(services, m_alerts, mainWindow, tray);
    if (m_instance) {
        QObject::connect(m_instance, &SingleInstance::activationRequested, &mainWindow,
                         [&delegate](const QStringList& later) { delegate.handleLaunchArguments(later); });
    }
    if (const auto exitStatus = delegate.didFinishLaunching()) {
        return *exitStatus;
    }
    if (arguments.contains(HotKeyManager::quickSearchOption())) {
        delegate.handleLaunchArguments(arguments);
    }
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &mainWindow, [&services] { services.prepareToQuit(); });
    return QApplication::exec();
}

} // namespace quillvane
