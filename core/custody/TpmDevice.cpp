/*
 * Picks the TCTI string from the environment or the default, then probes whether the TPM there
 * supports the P-256 curve the key needs. Any TpmError is turned into a TpmProbe status carrying
 * its message.
 */
#include "custody/TpmDevice.h"

#include "custody/TpmConnection.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace quillvane {

TpmDevice TpmDevice::fromEnvironment()
{
    const char* configured = std::getenv(environmentVariable);
    // An empty variable counts as unset, so the default is used.
    if (configured && *configured)
        return TpmDevice(configured);
    return TpmDevice(defaultTcti);
}

TpmDevice::TpmDevice(std::string tcti)
    : m_tcti(std::move(tcti))
{
}

TpmProbe TpmDevice::probe() const
{
    try {
        // The connection closes when the try block ends, both on success and when a TpmError is
        // thrown.
        TpmConnection connection(*this);
        TPMI_YES_NO more = TPM2_NO;
        TPMS_CAPABILITY_DATA* raw = nullptr;
        TpmConnection::check(Esys_GetCapability(connection.esys(), ESYS_TR_NONE, ESYS_TR_NONE, ESYS_TR_NONE,
                                                TPM2_CAP_ECC_CURVES, TPM2_ECC_NONE, TPM2_MAX_ECC_CURVES, &more,
                                                &raw),
                             "list its curves");
        const EsysPtr<TPMS_CAPABILITY_DATA> data(raw);
        const auto& curves = data->data.eccCurves;
        // The count is clamped to the array size, so the search never reads past it.
        const auto end = curves.eccCurves + std::min<UINT32>(curves.count, TPM2_MAX_ECC_CURVES);
        if (std::find(curves.eccCurves, end, TPM2_ECC_NIST_P256) == end)
            return {TpmProbe::Status::unusable, "The TPM does not support the P-256 curve that Quillvane's key needs."};
        return {TpmProbe::Status::available, {}};
    } catch (const TpmError& e) {
        // Nothing at the default device means no TPM; anything else is a
        // TPM we found but cannot use, and the reason is worth showing.
        const bool absent = e.kind() == TpmError::Kind::unavailable && m_tcti == defaultTcti;
        return {absent ? TpmProbe::Status::absent : TpmProbe::Status::unusable, e.what()};
    }
}

} // namespace quillvane
