#pragma once

#include "crypto/P256PrivateKey.h"
#include "crypto/SecretSealing.h"

namespace quillvane {

// Seals to an ordinary in-memory P-256 key: the stand-in when no hardware key
// can be had. The caller creates it with a fresh random key each time, so
// nothing it seals outlives the process. Immutable, so one instance may be
// used from several threads.
class SoftwareSealer final : public SecretSealing
{
public:
    explicit SoftwareSealer(P256PrivateKey privateKey);

    const P256PrivateKey& privateKey() const noexcept { return m_privateKey; }

    SealedSecret seal(std::span<const std::uint8_t> plaintext, std::span<const std::uint8_t> info) override;
    SecretBytes open(const SealedSecret& sealed, std::span<const std::uint8_t> info) override;
    // No authentication to begin or end.
    void beginAuthenticationSession() override {}
    void endAuthenticationSession() noexcept override {}

private:
    P256PrivateKey m_privateKey;
};

} // namespace quillvane
