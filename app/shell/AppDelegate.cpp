#include "shell/AppDelegate.h"

#include "services/HotKeyManager.h"
#include "shell/AppServices.h"
#include "shell/StartupAlert.h"
#include "ui/AppTrayIcon.h"
#include "ui/MainWindow.h"
#include "ui/QuickSearchPanel.h"

#include <QApplication>

namespace quillvane {

AppDelegate::AppDelegate(AppServices& services, StartupAlertPresenter& alerts, MainWindow& mainWindow,
                         AppTrayIcon& tray)
    : m_services(services)
    , m_alerts(alerts)
    , m_mainWindow(mainWindow)
    , m_tray(tray)
{
}

std::optional<int> AppDelegate::didFinishLaunching()
{
    if (const auto& failure = m_services.startupFailure()) {
        m_alerts.present(StartupAlert::forFailure(*failure));
        return startupFailureExitStatus;
    }
    wireWindowAndTray();
    m_services.start();
    m_mainWindow.show();
    m_tray.show();
    return std::nullopt;
}

void AppDelegate::wireWindowAndTray()
{
    // Closing the window keeps the application running in the tray; where
    // there is no tray the window minimises so it can always be reached.
    QApplication::setQuitOnLastWindowClosed(false);
    m_mainWindow.setHidesOnClose(AppTrayIcon::isAvailable());
    m_services.setMainWindowPresenter([this] { m_mainWindow.present(); });

    VaultSession& session = m_services.session();
    QObject::connect(&m_mainWindow, &MainWindow::wentOutOfSight, &m_services.idleMonitor(),
                     &IdleMonitor::applicationHidden);
    m_tray.setLocked(session.isLocked());
    QObject::connect(&session, &VaultSession::stateChanged, &m_tray,
                     [this, &session] { m_tray.setLocked(session.isLocked()); });
    QObject::connect(&m_tray, &AppTrayIcon::showWindowRequested, &m_mainWindow, &MainWindow::present);
    QObject::connect(&m_tray, &AppTrayIcon::iconActivated, &m_mainWindow, &MainWindow::present);
    QObject::connect(&m_tray, &AppTrayIcon::lockRequested, &session, &VaultSession::lock);
    QObject::connect(&m_tray, &AppTrayIcon::unlockRequested, &session, [this, &session] {
        m_mainWindow.present();
        session.unlock();
    });
    QObject::connect(&m_tray, &AppTrayIcon::quitRequested, qApp, &QCoreApplication::quit);
}

void AppDelegate::handleLaunchArguments(const QStringList& arguments)
{
    if (!arguments.contains(HotKeyManager::quickSearchOption())) {
        m_mainWindow.present();
        return;
    }
    VaultSession& session = m_services.session();
    if (!session.isLocked()) {
        m_services.quickSearch().present();
        return;
    }
    // Locked: the window (its lock screen) now, the quick search once the
    // user has unlocked.
    m_mainWindow.present();
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(&session, &VaultSession::unlockFinished, &m_mainWindow, [this, &session, once] {
        QObject::disconnect(*once);
        if (!session.isLocked()) {
            m_services.quickSearch().present();
        }
    });
}

} // namespace quillvane
