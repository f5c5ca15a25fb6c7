#pragma once

#include "crypto/AesGcm.h"
#include "crypto/OpeningKey.h"
#include "crypto/P256PrivateKey.h"
#include "crypto/P256PublicKey.h"
#include "crypto/SealedSecret.h"
#include "models/SecretBytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quillvane {

// The envelope every vault value is sealed in: one HPKE (RFC 9180) base-mode
// message with DHKEM(P-256, HKDF-SHA256), HKDF-SHA256 and AES-256-GCM, empty
// associated data, and a context info that binds the value to its blob id.
// Each seal sets up a fresh sender context, so the only message uses the base
// nonce. Stateless; safe from any thread.
class HPKEEnvelope final
{
public:
    HPKEEnvelope() = delete;

    // Names the secret store and envelope version 1; never changes, or every
    // stored value becomes unopenable.
    static constexpr std::string_view infoLabel = "QV-Secrets-v1.";
    static_assert(infoLabel.size() == 14);

    // The label's bytes immediately followed by the blob id's UTF-8 bytes.
    static std::vector<std::uint8_t> info(std::string_view blobId);

    static SealedSecret seal(std::span<const std::uint8_t> plaintext, const P256PublicKey& recipient,
                             std::span<const std::uint8_t> info);

    // Throws CryptoError when `enc` is not an uncompressed P-256 point, the
    // ciphertext is shorter than a tag, or the tag does not verify (wrong key,
    // other info, altered bytes); a key store's own errors pass through.
    // Nothing is returned or kept on failure.
    static SecretBytes open(const SealedSecret& sealed, const OpeningKey& key, std::span<const std::uint8_t> info);

    // The RFC's building blocks behind seal and open, public so that the
    // published test vectors can drive them with fixed keys and associated data.
    struct Context
    {
        SecretBytes sharedSecret; // the KEM's output
        SecretBytes key;
        std::array<std::uint8_t, AesGcm::nonceSize> baseNonce{};

        // The context's first message (sequence number 0).
        std::vector<std::uint8_t> sealFirst(std::span<const std::uint8_t> aad,
                                            std::span<const std::uint8_t> plaintext) const;
        SecretBytes openFirst(std::span<const std::uint8_t> aad, std::span<const std::uint8_t> ciphertext) const;
    };
    struct SenderContext
    {
        P256PublicKey::Uncompressed enc;
        Context context;
    };

    // DeriveKeyPair (RFC 9180 section 7.1.3) for DHKEM(P-256, HKDF-SHA256).
    static P256PrivateKey deriveKeyPair(std::span<const std::uint8_t> ikm);
    // SetupBaseS with a given ephemeral key, and SetupBaseR.
    static SenderContext setupBaseSender(const P256PublicKey& recipient, std::span<const std::uint8_t> info,
                                         const P256PrivateKey& ephemeral);
    static Context setupBaseReceiver(std::span<const std::uint8_t> enc, const OpeningKey& key,
                                     std::span<const std::uint8_t> info);
};

} // namespace quillvane
