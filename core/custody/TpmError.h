#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quillvane {

// A TPM operation that failed. what() is written for the user: it says what
// went wrong and, where there is one, what to do about it. The application
// shows it after its own "Can't access the TPM master key:" prefix.
class TpmError : public std::runtime_error
{
public:
    enum class Kind {
        unavailable,   // no TPM answers at the configured place
        accessDenied,  // a TPM is there but this user may not open it
        foreignKey,    // the key blob belongs to another TPM (or this one was cleared)
        malformedKey,  // the key blob is not one this application wrote
        ownerAuth,     // the owner hierarchy is password-protected or disabled
        lockout,       // dictionary-attack lockout
        failed,        // anything else the TPM or the TSS reported
    };

    TpmError(Kind kind, const std::string& message, std::uint32_t responseCode = 0)
        : std::runtime_error(message)
        , m_kind(kind)
        , m_responseCode(responseCode)
    {
    }

    Kind kind() const noexcept { return m_kind; }
    // The TSS2_RC behind the failure, 0 when the failure was found before
    // any TPM command ran.
    std::uint32_t responseCode() const noexcept { return m_responseCode; }

private:
    Kind m_kind;
    std::uint32_t m_responseCode;
};

} // namespace quillvane
