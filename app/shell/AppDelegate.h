#pragma once

#include <optional>

class QWidget;

namespace quillvane {

class AppServices;
class StartupAlertPresenter;

// The application's answers at launch. It holds only references to what
// main() owns.
class AppDelegate
{
public:
    // Exit status of a launch that ends in the startup alert.
    static constexpr int startupFailureExitStatus = 1;

    AppDelegate(AppServices& services, StartupAlertPresenter& alerts, QWidget& mainWindow);

    // The launch step. With a startup failure: shows the alert and returns
    // the exit status (nothing else is started, the window stays hidden).
    // Otherwise shows the main window and returns nothing: the event loop
    // runs on.
    [[nodiscard]] std::optional<int> didFinishLaunching();

private:
    AppServices& m_services;
    StartupAlertPresenter& m_alerts;
    QWidget& m_mainWindow;
};

} // namespace quillvane
