#pragma once

class QSettings;

namespace quillvane {

class StartupAlertPresenter;

// The application object: puts the interface language into effect, builds
// the composition root over the vault database at its fixed location, and
// runs the launch. Needs a QApplication; main() provides it (and the process
// hardening) and tests call run() in-process with their own defaults store
// and alert presenter.
class QuillvaneApp
{
public:
    QuillvaneApp(QSettings& userDefaults, StartupAlertPresenter& alerts);

    // Returns the process exit status: non-zero after a startup failure,
    // otherwise the event loop's.
    int run();

private:
    QSettings& m_userDefaults;
    StartupAlertPresenter& m_alerts;
};

} // namespace quillvane
