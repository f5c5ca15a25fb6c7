#pragma once

// Internal to core/custody: the only header that exposes tpm2-tss types.

#include "custody/TpmDevice.h"
#include "custody/TpmError.h"

#include <tss2/tss2_esys.h>

#include <memory>
#include <string>

namespace quillvane {

// One ESAPI context over one TCTI, for one short sequence of commands (or
// one sealing batch, see TpmKey). Opening a connection per operation keeps
// nothing loaded in the TPM between operations, which matters where no
// resource manager cleans up after us (swtpm over TCP) and survives TPM
// resets across suspend.
class TpmConnection
{
public:
    explicit TpmConnection(const TpmDevice& device);
    ~TpmConnection();
    TpmConnection(const TpmConnection&) = delete;
    TpmConnection& operator=(const TpmConnection&) = delete;

    ESYS_CONTEXT* esys() const noexcept { return m_esys; }

    // Throws a TpmError describing `rc` unless it is TSS2_RC_SUCCESS.
    // `action` completes "Quillvane could not ..." (e.g. "load the vault key").
    static void check(TSS2_RC rc, const char* action);

private:
    TSS2_TCTI_CONTEXT* m_tcti = nullptr;
    ESYS_CONTEXT* m_esys = nullptr;
};

// Flushes a transient object or session when it goes out of scope: a TPM
// has room for only a handful, and without a resource manager nothing else
// would ever free them.
class TransientHandle
{
public:
    TransientHandle(ESYS_CONTEXT* esys, ESYS_TR handle) noexcept
        : m_esys(esys)
        , m_handle(handle)
    {
    }
    ~TransientHandle();
    TransientHandle(const TransientHandle&) = delete;
    TransientHandle& operator=(const TransientHandle&) = delete;

    ESYS_TR get() const noexcept { return m_handle; }

private:
    ESYS_CONTEXT* m_esys;
    ESYS_TR m_handle;
};

// Owner of memory that ESAPI returns.
struct EsysFree
{
    void operator()(void* p) const noexcept { Esys_Free(p); }
};
template <typename T>
using EsysPtr = std::unique_ptr<T, EsysFree>;

// Text of a TSS2_RC for error messages (Tss2_RC_Decode, copied).
std::string decodeTpmResponse(TSS2_RC rc);

} // namespace quillvane
