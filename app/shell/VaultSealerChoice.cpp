#include "shell/VaultSealerChoice.h"

#include "crypto/P256PrivateKey.h"
#include "crypto/SoftwareSealer.h"
#include "custody/KeychainStoring.h"
#include "custody/TpmDevice.h"
#include "custody/TpmSealer.h"

#include <exception>
#include <stdexcept>

namespace quillvane {

namespace {

// Raised and caught only here: nothing answers where the TPM should be.
struct TpmUnavailable
{
};

} // namespace

VaultSealerChoice VaultSealerChoice::substitute(QString failure)
{
    return {std::make_shared<SoftwareSealer>(P256PrivateKey::generate()), nullptr, std::move(failure)};
}

VaultSealerChoice VaultSealerChoice::forDevice(const TpmDevice& device, KeychainStoring& keychain)
{
    try {
        const TpmProbe probe = device.probe();
        if (probe.status == TpmProbe::Status::absent) {
            throw TpmUnavailable{};
        }
        if (!probe.isAvailable()) {
            // A TPM is there but cannot be used (device permissions, no
            // P-256, not answering where configured): its reason is shown.
            throw std::runtime_error(probe.detail);
        }
        const auto blob = TpmSealer::loadOrCreateKeyBlob(keychain, device);
        // 30 s is only the starting value; the user's preference replaces it.
        auto sealer = std::make_shared<TpmSealer>(
            blob, TpmSealer::Configuration{30, tr("unlock your vault").toStdString()}, device);
        return {sealer, sealer, std::nullopt};
    } catch (const TpmUnavailable&) {
        return substitute(tr("This computer has no TPM 2.0 security chip that Quillvane can use. "
                             "Quillvane keeps its vault key in that chip."));
    } catch (const std::exception& error) {
        // Every custody error's what() is written to follow this prefix.
        return substitute(tr("Can't access the TPM master key: %1").arg(QString::fromUtf8(error.what())));
    }
}

} // namespace quillvane
