/*
 * Passes sealing and opening straight to HPKEEnvelope: seal encrypts to the held key's public
 * half, while open hands over the whole private key, which performs the Diffie-Hellman step
 * itself.
 */
#include "crypto/SoftwareSealer.h"

#include "crypto/HPKEEnvelope.h"

namespace quillvane {

SoftwareSealer::SoftwareSealer(P256PrivateKey privateKey)
    : m_privateKey(std::move(privateKey))
{
}

SealedSecret SoftwareSealer::seal(std::span<const std::uint8_t> plaintext, std::span<const std::uint8_t> info)
{
    return HPKEEnvelope::seal(plaintext, m_privateKey.publicKey(), info);
}

SecretBytes SoftwareSealer::open(const SealedSecret& sealed, std::span<const std::uint8_t> info)
{
    return HPKEEnvelope::open(sealed, m_privateKey, info);
}

} // namespace quillvane
