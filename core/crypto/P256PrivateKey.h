#pragma once

#include "crypto/OpeningKey.h"
#include "crypto/P256PublicKey.h"
#include "models/SecretBytes.h"

#include <openssl/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace quillvane {

// A P-256 key-agreement private key held in this process's memory (OpenSSL
// clears the scalar when the last copy goes). Immutable; copies share the
// handle and may be used from several threads at once.
class P256PrivateKey final : public OpeningKey
{
public:
    static constexpr std::size_t scalarSize = 32;

    // A fresh key from OpenSSL's generator.
    static P256PrivateKey generate();
    // The key with the big-endian scalar `scalar` (RFC 9180 SerializePrivateKey
    // form). Throws CryptoError::invalidParameter unless it is 32 bytes in 1..n-1.
    static P256PrivateKey fromScalar(std::span<const std::uint8_t> scalar);
    // True when `scalar` is 32 bytes holding a value in 1..n-1 (n the group order).
    static bool isValidScalar(std::span<const std::uint8_t> scalar) noexcept;

    const P256PublicKey& publicKey() const noexcept override { return m_public; }
    SecretBytes sharedSecretX(const P256PublicKey& peer) const override;

private:
    explicit P256PrivateKey(std::shared_ptr<EVP_PKEY> keyPair);

    std::shared_ptr<EVP_PKEY> m_key;
    // Shares m_key's handle: reading the public half out of the key pair
    // avoids a second import (and its on-curve check) for every ephemeral key.
    P256PublicKey m_public;
};

} // namespace quillvane
