#include "shell/QuillvaneApp.h"

#include "shell/AppDatabaseLocation.h"
#include "shell/AppDelegate.h"
#include "shell/AppLocale.h"
#include "shell/AppServices.h"
#include "shell/AppTranslator.h"
#include "ui/MainWindow.h"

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

int QuillvaneApp::run()
{
    // The language comes first: the startup alert is already translated.
    AppTranslator translator;
    translator.apply(appLocaleInEffect(m_userDefaults));

    AppServices services(AppServices::Config{AppDatabaseLocation::productionPath(), m_tpmDevice, m_keychain});
    MainWindow mainWindow;
    if (services.runsOnSoftwareTpm()) {
        mainWindow.markAsSoftwareTpmTryOut();
    }
    AppDelegate delegate(services, m_alerts, mainWindow);
    if (const auto exitStatus = delegate.didFinishLaunching()) {
        return *exitStatus;
    }
    return QApplication::exec();
}

} // namespace quillvane
