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

QuillvaneApp::QuillvaneApp(QSettings& userDefaults, StartupAlertPresenter& alerts)
    : m_userDefaults(userDefaults)
    , m_alerts(alerts)
{
}

int QuillvaneApp::run()
{
    // The language comes first: the startup alert is already translated.
    AppTranslator translator;
    translator.apply(appLocaleInEffect(m_userDefaults));

    AppServices services(AppServices::Config{AppDatabaseLocation::productionPath()});
    MainWindow mainWindow;
    AppDelegate delegate(services, m_alerts, mainWindow);
    if (const auto exitStatus = delegate.didFinishLaunching()) {
        return *exitStatus;
    }
    return QApplication::exec();
}

} // namespace quillvane
