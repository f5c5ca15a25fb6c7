#pragma once

#include <openssl/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace quillvane {

// A P-256 public key that has been checked to be a point on the curve, kept
// both as its 65-byte uncompressed encoding (0x04 || x || y) and as an
// imported OpenSSL key ready for key agreement. Immutable; copies share the
// OpenSSL handle, which is safe to use from several threads at once.
class P256PublicKey
{
public:
    static constexpr std::size_t uncompressedSize = 65;
    using Uncompressed = std::array<std::uint8_t, uncompressedSize>;

    // Throws CryptoError::invalidPublicKey unless `bytes` is exactly an
    // uncompressed point on P-256 (compressed and hybrid forms, the point at
    // infinity, coordinates outside the field and points off the curve are
    // all refused). P-256 has cofactor 1, so a point on the curve is a valid
    // key-agreement peer; no further check is needed.
    static P256PublicKey fromUncompressed(std::span<const std::uint8_t> bytes);

    const Uncompressed& uncompressed() const noexcept { return m_encoded; }
    EVP_PKEY* handle() const noexcept { return m_key.get(); }

    bool operator==(const P256PublicKey& other) const noexcept { return m_encoded == other.m_encoded; }

private:
    friend class P256PrivateKey;
    P256PublicKey(std::shared_ptr<EVP_PKEY> key, const Uncompressed& encoded);

    std::shared_ptr<EVP_PKEY> m_key;
    Uncompressed m_encoded{};
};

} // namespace quillvane
