#include "shell/AppDelegate.h"

#include "shell/AppServices.h"
#include "shell/StartupAlert.h"

#include <QWidget>

namespace quillvane {

AppDelegate::AppDelegate(AppServices& services, StartupAlertPresenter& alerts, QWidget& mainWindow)
    : m_services(services)
    , m_alerts(alerts)
    , m_mainWindow(mainWindow)
{
}

std::optional<int> AppDelegate::didFinishLaunching()
{
    if (const auto& failure = m_services.startupFailure()) {
        m_alerts.present(StartupAlert::forFailure(*failure));
        return startupFailureExitStatus;
    }
    m_mainWindow.show();
    return std::nullopt;
}

} // namespace quillvane
