#pragma once

#include "custody/TpmProbe.h"

#include <string>

namespace quillvane {

// Which TPM to talk to, as a tpm2-tss TCTI configuration string
// ("device:/dev/tpmrm0", "swtpm:host=127.0.0.1,port=2321", ...).
class TpmDevice
{
public:
    static constexpr const char* environmentVariable = "QUILLVANE_TPM_TCTI";
    static constexpr const char* defaultTcti = "device:/dev/tpmrm0";

    // The TCTI named by QUILLVANE_TPM_TCTI, or the kernel's resource manager.
    // Only this application's own variable is read: tpm2-tss's generic
    // TPM2TOOLS_TCTI/TCTI settings are meant for other tools.
    static TpmDevice fromEnvironment();

    explicit TpmDevice(std::string tcti);

    const std::string& tcti() const noexcept { return m_tcti; }

    // Connects, asks the TPM for its ECC curves and disconnects. Never throws.
    TpmProbe probe() const;

private:
    std::string m_tcti;
};

} // namespace quillvane
