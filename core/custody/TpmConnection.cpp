/*
 * Opens one ESAPI context over a TCTI loaded from the device's configuration string. It turns TSS2
 * response codes into TpmError values that carry a Kind and a message for the user. Before loading
 * a device TCTI, the constructor inspects the device node itself, so a missing node or a missing
 * permission gives a specific error. The constructor releases what it made when a later step
 * fails, and the destructor finalizes ESAPI before the TCTI beneath it. TransientHandle flushes
 * its object when it leaves scope.
 */
#include "custody/TpmConnection.h"

#include <tss2/tss2_rc.h>
#include <tss2/tss2_tctildr.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>

namespace quillvane {

namespace {

// tpm2-tss logs to stderr by default (for example every failed device open).
// Its only switch is the TSS2_LOG variable, read on first use; a user who set
// it on purpose keeps their setting.
void silenceTssLogging()
{
    // setenv's final 0 keeps an existing TSS2_LOG, and call_once sets the variable before the
    // first connection.
    static std::once_flag once;
    std::call_once(once, [] { ::setenv("TSS2_LOG", "all+none", 0); });
}

// The device path of a "device:PATH" TCTI, if it is one.
std::optional<std::string> devicePath(std::string_view tcti)
{
    // For example, "device:/dev/tpm0" gives /dev/tpm0, while "device" or "device:" gives the
    // default. A name containing tcti-device is handled the same way, and "swtpm:..." gives
    // nothing. Without a colon, the whole string is the name.
    const auto colon = tcti.find(':');
    const auto name = tcti.substr(0, colon);
    if (name != "device" && name.find("tcti-device") == std::string_view::npos)
        return std::nullopt;
    if (colon == std::string_view::npos || colon + 1 == tcti.size())
        return std::string("/dev/tpm0"); // tcti-device's own default
    return std::string(tcti.substr(colon + 1));
}

std::string groupName(gid_t gid)
{
    struct group grp {};
    struct group* found = nullptr;
    char buffer[4096];
    // Falls back to the numeric gid when the group is unknown or its entry does not fit the
    // buffer.
    if (getgrgid_r(gid, &grp, buffer, sizeof buffer, &found) == 0 && found)
        return found->gr_name;
    return std::to_string(gid);
}

// The device TCTI reports a failed open only through its log, so look at
// the node ourselves to tell "no TPM" from "not allowed".
std::optional<TpmError> deviceProblem(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return TpmError(TpmError::Kind::unavailable,
                            "There is no TPM device at " + path
                                + ". This computer has no TPM 2.0, or it is switched off in the firmware settings.");
        // Other stat failures are left for the TCTI loader to report.
        return std::nullopt;
    }
    if (::access(path.c_str(), R_OK | W_OK) == 0)
        return std::nullopt;
    // Only permission errors get group advice; any other access failure is left to the loader.
    if (errno != EACCES && errno != EPERM)
        return std::nullopt;
    // Joining the group cannot help when the node's group is root, hence the different advice.
    if (st.st_gid == 0)
        return TpmError(TpmError::Kind::accessDenied,
                        "Only the administrator may use the TPM device " + path
                            + ". Install the tpm-udev package, which gives the \"tss\" group access to it, "
                              "add yourself to that group, then log out and in again.");
    const auto group = groupName(st.st_gid);
    return TpmError(TpmError::Kind::accessDenied,
                    "Your user may not use the TPM device " + path + ". Add yourself to the \"" + group
                        + "\" group (sudo usermod -aG " + group + " $USER), then log out and in again.");
}

} // namespace

std::string decodeTpmResponse(TSS2_RC rc)
{
    const char* text = Tss2_RC_Decode(rc);
    return text ? std::string(text) : std::string("unknown error");
}

TpmConnection::TpmConnection(const TpmDevice& device)
{
    silenceTssLogging();
    // Only device TCTIs are checked, and a problem found here throws before anything is loaded.
    if (const auto path = devicePath(device.tcti())) {
        if (auto problem = deviceProblem(*path))
            throw *problem;
    }
    // Always an explicit configuration: with NULL the loader would try
    // whatever it finds, down to a simulator on localhost:2321.
    TSS2_RC rc = Tss2_TctiLdr_Initialize(device.tcti().c_str(), &m_tcti);
    if (rc != TSS2_RC_SUCCESS)
        throw TpmError(TpmError::Kind::unavailable,
                       "No TPM answered at \"" + device.tcti() + "\" (" + decodeTpmResponse(rc) + ").", rc);
    rc = Esys_Initialize(&m_esys, m_tcti, nullptr);
    if (rc != TSS2_RC_SUCCESS) {
        // The destructor does not run when a constructor throws, so the TCTI loaded above is
        // finalized here.
        Tss2_TctiLdr_Finalize(&m_tcti);
        throw TpmError(TpmError::Kind::unavailable,
                       "The TPM at \"" + device.tcti() + "\" did not answer (" + decodeTpmResponse(rc) + ").", rc);
    }
}

TpmConnection::~TpmConnection()
{
    // ESAPI is finalized first because its context uses the TCTI.
    Esys_Finalize(&m_esys);
    Tss2_TctiLdr_Finalize(&m_tcti);
}

void TpmConnection::check(TSS2_RC rc, const char* action)
{
    if (rc == TSS2_RC_SUCCESS)
        return;
    const std::string decoded = decodeTpmResponse(rc);
    // The layer bits say which part of the stack produced the code. A TCTI-layer code means the
    // transport failed, so it is reported as unavailable.
    const TSS2_RC layer = rc & TSS2_RC_LAYER_MASK;
    if (layer == TSS2_TCTI_RC_LAYER)
        throw TpmError(TpmError::Kind::unavailable,
                       std::string("The TPM stopped answering while Quillvane tried to ") + action + " (" + decoded
                           + ").",
                       rc);
    // Response codes of the TPM itself, possibly relayed by a resource manager.
    if (layer == TSS2_TPM_RC_LAYER || layer == TSS2_RESMGR_TPM_RC_LAYER) {
        // Masks the code before the switch so it can equal the named TPM2_RC constants, whether it
        // is a format-one or a format-zero code.
        const TSS2_RC code = (rc & TPM2_RC_FMT1) ? (rc & (TPM2_RC_FMT1 | 0x3F)) : (rc & 0x97F);
        switch (code) {
        case TPM2_RC_INTEGRITY:
        case TPM2_RC_BINDING:
        case TPM2_RC_SENSITIVE:
            throw TpmError(TpmError::Kind::foreignKey,
                           "The stored vault key was made by another TPM, or this TPM has been cleared since. "
                           "Values sealed with it can't be opened on this computer; restore a backup instead ("
                               + decoded + ").",
                           rc);
        case TPM2_RC_BAD_AUTH:
        case TPM2_RC_AUTH_FAIL:
        case TPM2_RC_HIERARCHY:
            throw TpmError(TpmError::Kind::ownerAuth,
                           "The TPM's storage hierarchy is protected by a password or switched off, so Quillvane "
                           "can't use it to hold its key ("
                               + decoded + ").",
                           rc);
        case TPM2_RC_LOCKOUT:
            throw TpmError(TpmError::Kind::lockout,
                           "The TPM is locked after too many wrong passwords. It unlocks itself after a while, or "
                           "its owner can reset the lockout ("
                               + decoded + ").",
                           rc);
        case TPM2_RC_OBJECT_MEMORY:
        case TPM2_RC_SESSION_MEMORY:
            throw TpmError(TpmError::Kind::failed,
                           "The TPM has no room for another key right now; another program may be holding TPM "
                           "resources. Try again in a moment ("
                               + decoded + ").",
                           rc);
        // Codes not listed here fall through to the generic failed error with the decoded text.
        default:
            break;
        }
    }
    throw TpmError(TpmError::Kind::failed,
                   std::string("The TPM could not ") + action + " (" + decoded + ").", rc);
}

TransientHandle::~TransientHandle()
{
    // A handle still set to ESYS_TR_NONE holds nothing to flush, and the flush result is not
    // checked.
    if (m_handle != ESYS_TR_NONE)
        Esys_FlushContext(m_esys, m_handle);
}

} // namespace quillvane
