#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quillvane {

// A Secret Service call that failed. what() is written for the user (the
// application shows it after "Can't access the TPM master key:").
class KeychainStoreError : public std::runtime_error
{
public:
    enum class Reason {
        noSessionBus,     // no D-Bus session to find a Secret Service on
        noSecretService,  // the session runs no Secret Service
        locked,           // the keyring stayed locked (or its unlock prompt was dismissed)
        damagedItem,      // the stored item does not hold a blob this application wrote
        unhandledStatus,  // anything else the Secret Service reported
    };

    // `status` is the code of the underlying GError (0 when there was none).
    KeychainStoreError(Reason reason, const std::string& message, std::int32_t status = 0)
        : std::runtime_error(message)
        , m_reason(reason)
        , m_status(status)
    {
    }

    Reason reason() const noexcept { return m_reason; }
    std::int32_t status() const noexcept { return m_status; }

private:
    Reason m_reason;
    std::int32_t m_status;
};

} // namespace quillvane
