#pragma once

#include <QStringList>

#include <memory>
#include <optional>

class QSettings;

namespace quillvane {

class AppServices;
class AppTrayIcon;
class MainContent;
class MainWindow;
class StartupAlertPresenter;
class TrayPanel;

// The application's answers to the desktop: the launch, a later launch of
// the application (the window comes back, or the quick search with
// --quick-search), and what the tray icon asks for: its menu's commands,
// and on a left click the tray panel, which the delegate builds at the
// launch and owns. Everything else it only refers to; its caller owns it.
class AppDelegate
{
public:
    // Exit status of a launch that ends in the startup alert.
    static constexpr int startupFailureExitStatus = 1;

    // `windowState` keeps the window's column widths; not kept when null.
    AppDelegate(AppServices& services, StartupAlertPresenter& alerts, MainWindow& mainWindow, AppTrayIcon& tray,
                QSettings* windowState = nullptr);
    ~AppDelegate();

    // The launch step. With a startup failure: shows the alert and returns
    // the exit status (nothing else is started, the window stays hidden).
    // Otherwise puts the screens and the menu bar into the main window,
    // starts the services, shows the window and the tray icon and returns
    // nothing: the event loop runs on.
    [[nodiscard]] std::optional<int> didFinishLaunching();

    // What a later launch asks for: the main window, or with --quick-search
    // the quick search (once the vault is unlocked; the window while it is
    // locked). The first launch hands over its own --quick-search too.
    void handleLaunchArguments(const QStringList& arguments);

    // Built by a launch without a startup failure; null before.
    TrayPanel* trayPanel() const { return m_trayPanel.get(); }
    // The main window's content once launched; null before.
    MainContent* mainContent() const;

private:
    void wireWindowAndTray();
    void wireTrayPanel();
    // The main window's content and menu bar.
    void installScreens();
    // The window, on its Settings section.
    void showSettings();
    // Where theme, language and window layout are kept.
    QSettings& userDefaults();

    AppServices& m_services;
    StartupAlertPresenter& m_alerts;
    MainWindow& m_mainWindow;
    AppTrayIcon& m_tray;
    QSettings* m_windowState = nullptr;
    std::unique_ptr<QSettings> m_ownDefaults;
    std::unique_ptr<TrayPanel> m_trayPanel;
};

} // namespace quillvane
