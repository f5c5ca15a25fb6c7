/*
 * Forwards sealing and opening to a software sealer over a P-256 key generated per instance, and
 * starts each authentication session from the presence flag alone: withheld presence throws
 * AuthenticationCancelled, given presence returns at once.
 */
#include "GatedSoftwareSealer.h"

#include "custody/AuthenticationError.h"

namespace quillvane::screenshots {

GatedSoftwareSealer::GatedSoftwareSealer()
    : m_sealer(P256PrivateKey::generate())
{
}

SealedSecret GatedSoftwareSealer::seal(std::span<const std::uint8_t> plaintext, std::span<const std::uint8_t> info)
{
    return m_sealer.seal(plaintext, info);
}

SecretBytes GatedSoftwareSealer::open(const SealedSecret& sealed, std::span<const std::uint8_t> info)
{
    return m_sealer.open(sealed, info);
}

void GatedSoftwareSealer::beginAuthenticationSession()
{
    if (!m_present) {
        throw AuthenticationCancelled();
    }
}

} // namespace quillvane::screenshots
