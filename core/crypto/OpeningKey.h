#pragma once

#include "crypto/P256PublicKey.h"
#include "crypto/SealingBatch.h"
#include "models/SecretBytes.h"

namespace quillvane {

// The recipient's side of the envelope: a P-256 private key that may live
// where this process cannot read it (software, TPM). The envelope needs only
// the key's public half and the one Diffie-Hellman step of DHKEM.
class OpeningKey
{
public:
    virtual ~OpeningKey() = default;

    virtual const P256PublicKey& publicKey() const = 0;

    // ECDH with `peer`: the 32-byte big-endian x-coordinate of d·peer. The
    // peer has already been checked to lie on the curve. Throws CryptoError
    // (or the key store's own error) on failure. Must be safe to call from
    // several threads at once.
    virtual SecretBytes sharedSecretX(const P256PublicKey& peer) const = 0;

    // Keeps what sharedSecretX needs ready for the calls that follow, until
    // the returned batch ends (the outermost one, when batches nest). Keys
    // with nothing to keep return an empty batch.
    virtual SealingBatch beginBatch() const { return {}; }
    // Ends every open batch now; the batches still held then end as no-ops.
    virtual void endBatches() const noexcept {}
};

} // namespace quillvane
