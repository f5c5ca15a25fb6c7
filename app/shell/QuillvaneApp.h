#pragma once

#include "custody/KeychainStoring.h"
#include "custody/TpmDevice.h"
#include "shell/PlatformFacilities.h"

#include <QStringList>

#include <functional>
#include <memory>

class QSettings;

namespace quillvane {

class SingleInstance;
class StartupAlertPresenter;

// The application object: puts the interface language and theme into
// effect, builds the composition root over the vault database at its fixed
// location and the vault key in `tpmDevice` (its blob in `keychain`), and
// runs the launch: the main window, the tray icon, later launches handed
// over by `instance`. Needs a QApplication; main() provides it (and the
// process hardening, the TPM named by the environment and the Secret
// Service) and tests call run() in-process with their own defaults store,
// alert presenter, TPM and keychain.
class QuillvaneApp
{
public:
    QuillvaneApp(QSettings& userDefaults, StartupAlertPresenter& alerts, TpmDevice tpmDevice,
                 std::shared_ptr<KeychainStoring> keychain);

    // Later launches of the application (their arguments) arrive here.
    void setSingleInstance(SingleInstance* instance) { m_instance = instance; }
    // The desktop facilities; this desktop's when not set (tests set doubles).
    void setPlatform(std::function<PlatformFacilities()> platform) { m_platform = std::move(platform); }

    // Returns the process exit status: non-zero after a startup failure,
    // otherwise the event loop's. `arguments` are this launch's own
    // (--quick-search shows the quick search once unlocked).
    int run(const QStringList& arguments = {});

private:
    QSettings& m_userDefaults;
    StartupAlertPresenter& m_alerts;
    TpmDevice m_tpmDevice;
    std::shared_ptr<KeychainStoring> m_keychain;
    SingleInstance* m_instance = nullptr;
    std::function<PlatformFacilities()> m_platform;
};

} // namespace quillvane
