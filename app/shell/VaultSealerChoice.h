#pragma once

#include "crypto/SecretSealing.h"

#include <QCoreApplication>
#include <QString>

#include <memory>
#include <optional>

namespace quillvane {

class KeychainStoring;
class TpmDevice;
class TpmSealer;

// The sealer the vault is opened with at launch: the TPM sealer over the
// vault key (created on first run, its blob kept in the keychain), or, when
// that cannot be had, a software sealer over a throw-away key together with
// the startup failure that says why. The substitute exists only so that
// construction completes; the launch shows the failure and quits before
// anything is sealed with it.
struct VaultSealerChoice
{
    Q_DECLARE_TR_FUNCTIONS(VaultSealerChoice)

public:
    std::shared_ptr<SecretSealing> sealer;
    // The same object as `sealer` when the TPM sealer is in use; null for
    // the substitute.
    std::shared_ptr<TpmSealer> tpmSealer;
    // Set exactly when the substitute is in use.
    std::optional<QString> failure;

    // Probes `device`; only a usable TPM gets its key blob read from (or a
    // new key written to) `keychain`.
    static VaultSealerChoice forDevice(const TpmDevice& device, KeychainStoring& keychain);
    // The substitute with its failure, asking nothing of any TPM or keychain:
    // for a launch that has already failed before the key step.
    static VaultSealerChoice substitute(QString failure);
};

} // namespace quillvane
