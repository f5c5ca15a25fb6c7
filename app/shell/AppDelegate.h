#pragma once

#include <QStringList>

#include <optional>

namespace quillvane {

class AppServices;
class AppTrayIcon;
class MainWindow;
class StartupAlertPresenter;

// The application's answers to the desktop: the launch, a later launch of
// the application (the window comes back, or the quick search with
// --quick-search), and what the tray icon asks for. It holds only
// references to what its caller owns.
class AppDelegate
{
public:
    // Exit status of a launch that ends in the startup alert.
    static constexpr int startupFailureExitStatus = 1;

    AppDelegate(AppServices& services, StartupAlertPresenter& alerts, MainWindow& mainWindow, AppTrayIcon& tray);

    // The launch step. With a startup failure: shows the alert and returns
    // the exit status (nothing else is started, the window stays hidden).
    // Otherwise starts the services, shows the main window and the tray icon
    // and returns nothing: the event loop runs on.
    [[nodiscard]] std::optional<int> didFinishLaunching();

    // What a later launch asks for: the main window, or with --quick-search
    // the quick search (once the vault is unlocked; the window while it is
    // locked). The first launch hands over its own --quick-search too.
    void handleLaunchArguments(const QStringList& arguments);

private:
    void wireWindowAndTray();

    AppServices& m_services;
    StartupAlertPresenter& m_alerts;
    MainWindow& m_mainWindow;
    AppTrayIcon& m_tray;
};

} // namespace quillvane
