#pragma once

#include "crypto/SealedSecret.h"
#include "crypto/SealingBatch.h"
#include "models/SecretBytes.h"

#include <cstdint>
#include <span>

namespace quillvane {

// What the vault seals and opens values with. Implementations: the software
// sealer (in-memory key) and the hardware-backed sealer, which may ask the
// user to authenticate before opening. All operations are synchronous and
// may be called from worker threads; errors of the primitives (CryptoError)
// and of authentication pass through unchanged; a dismissed prompt is a
// UserCancellation.
class SecretSealing
{
public:
    virtual ~SecretSealing() = default;

    // Encrypts to the sealer's public key; never asks the user anything.
    virtual SealedSecret seal(std::span<const std::uint8_t> plaintext, std::span<const std::uint8_t> info) = 0;
    // Decrypts with the sealer's private key; may require authentication.
    // Fails when authentication is refused, the info differs from the one
    // used at sealing, or the bytes were altered.
    virtual SecretBytes open(const SealedSecret& sealed, std::span<const std::uint8_t> info) = 0;
    // Asks the user to authenticate now and keeps the result for later opens.
    virtual void beginAuthenticationSession() = 0;
    // Forgets any kept authentication, and ends every open batch.
    virtual void endAuthenticationSession() noexcept = 0;
    // Keeps the private key's setup open across the opens that follow, until
    // the batch ends (SealingBatch). Asks nothing and never fails; opens
    // inside a batch ask for authentication exactly as outside one.
    virtual SealingBatch beginBatch() { return {}; }
};

} // namespace quillvane
