#pragma once

#include "custody/KeychainStoring.h"
#include "custody/TpmDevice.h"

#include <memory>

class QSettings;

namespace quillvane {

class StartupAlertPresenter;

// The application object: puts the interface language into effect, builds
// the composition root over the vault database at its fixed location and
// the vault key in `tpmDevice` (its blob in `keychain`), and runs the
// launch. Needs a QApplication; main() provides it (and the process
// hardening, the TPM named by the environment and the Secret Service) and
// tests call run() in-process with their own defaults store, alert
// presenter, TPM and keychain.
class QuillvaneApp
{
public:
    QuillvaneApp(QSettings& userDefaults, StartupAlertPresenter& alerts, TpmDevice tpmDevice,
                 std::shared_ptr<KeychainStoring> keychain);

    // Returns the process exit status: non-zero after a startup failure,
    // otherwise the event loop's.
    int run();

private:
    QSettings& m_userDefaults;
    StartupAlertPresenter& m_alerts;
    TpmDevice m_tpmDevice;
    std::shared_ptr<KeychainStoring> m_keychain;
};

} // namespace quillvane
