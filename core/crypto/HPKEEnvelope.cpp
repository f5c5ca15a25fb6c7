// HPKE (RFC 9180), base mode only, for the one suite the vault uses:
// DHKEM(P-256, HKDF-SHA256) 0x0010, HKDF-SHA256 0x0001, AES-256-GCM 0x0002.
// OpenSSL 3.0 has no HPKE API, so this composes it from OpenSSL's EC key
// generation, ECDH, HMAC-SHA256 (for HKDF, RFC 5869) and AES-GCM, following
//   section 4    LabeledExtract / LabeledExpand,
//   section 4.1  DHKEM Encap / Decap and ExtractAndExpand,
//   section 5.1  KeySchedule (mode_base: empty psk and psk_id),
//   section 5.2  the first Seal / Open of a context (nonce = base_nonce),
//   section 7.1.3 DeriveKeyPair (used only to replay the test vectors).
// Exporter secrets and sequence numbers above 0 are not needed and not built.

#include "crypto/HPKEEnvelope.h"

#include "crypto/CryptoError.h"
#include "crypto/OpenSslHandles.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/params.h>

#include <algorithm>
#include <initializer_list>

namespace quillvane {

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t hashSize = 32; // Nh of HKDF-SHA256, also Nsecret and Nsk
constexpr std::uint8_t modeBase = 0x00;

// suite_id of the KEM ("KEM" || I2OSP(kem_id, 2)) and of HPKE
// ("HPKE" || kem_id || kdf_id || aead_id).
constexpr std::uint8_t kemSuiteId[] = {'K', 'E', 'M', 0x00, 0x10};
constexpr std::uint8_t hpkeSuiteId[] = {'H', 'P', 'K', 'E', 0x00, 0x10, 0x00, 0x01, 0x00, 0x02};
constexpr std::string_view versionLabel = "HPKE-v1";

Bytes bytesOf(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// For the KEM context and the key schedule context, which are public.
std::vector<std::uint8_t> concatenated(std::initializer_list<Bytes> parts)
{
    std::vector<std::uint8_t> out;
    for (const Bytes part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// HKDF-SHA256 (RFC 5869) on OpenSSL's HMAC, with the labelled forms of
// section 4. One instance serves one seal or open: its HMAC context is
// re-keyed for every step, which costs a fraction of setting up OpenSSL's
// HKDF anew each time, and the labelled inputs are fed in pieces, so the
// DH output and the shared secret are never copied.
class LabeledKdf
{
public:
    LabeledKdf()
    {
        openssl::MacPtr hmac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
        if (hmac)
            m_ctx.reset(EVP_MAC_CTX_new(hmac.get()));
        char digest[] = "SHA256";
        const OSSL_PARAM params[] = {
            OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
            OSSL_PARAM_construct_end(),
        };
        if (!m_ctx || EVP_MAC_CTX_set_params(m_ctx.get(), params) != 1)
            throw CryptoError::libraryFailure("EVP_MAC_CTX_new");
    }

    // LabeledExtract(salt, label, ikm) = HKDF-Extract(salt, "HPKE-v1" || suite_id || label || ikm).
    SecretBytes extract(Bytes suiteId, Bytes salt, std::string_view label, Bytes ikm)
    {
        // An empty salt stands for Nh zero bytes (RFC 5869).
        static constexpr std::uint8_t zeroSalt[hashSize] = {};
        SecretBytes prk = SecretBytes::zeroed(hashSize);
        mac(salt.empty() ? Bytes(zeroSalt) : salt, {bytesOf(versionLabel), suiteId, bytesOf(label), ikm},
            prk.mutableView().data());
        return prk;
    }

    // LabeledExpand(prk, label, info, L) = HKDF-Expand(prk,
    //     I2OSP(L, 2) || "HPKE-v1" || suite_id || label || info, L).
    void expand(Bytes suiteId, Bytes prk, std::string_view label, Bytes info, std::span<std::uint8_t> out)
    {
        if (out.size() > 255 * hashSize)
            throw CryptoError::invalidParameter("HKDF-Expand output too long.");
        const std::uint8_t length[2] = {std::uint8_t(out.size() >> 8), std::uint8_t(out.size())};
        // T(i) = HMAC(prk, T(i-1) || labeled_info || i), T(0) empty.
        std::uint8_t block[hashSize];
        std::size_t done = 0;
        for (std::uint8_t i = 1; done < out.size(); ++i) {
            const std::uint8_t counter[] = {i};
            const Bytes previous = i == 1 ? Bytes() : Bytes(block);
            mac(prk, {previous, length, bytesOf(versionLabel), suiteId, bytesOf(label), info, counter}, block);
            const std::size_t n = std::min(hashSize, out.size() - done);
            std::copy(block, block + n, out.begin() + std::ptrdiff_t(done));
            done += n;
        }
        OPENSSL_cleanse(block, sizeof block);
    }

    SecretBytes expand(Bytes suiteId, Bytes prk, std::string_view label, Bytes info, std::size_t length)
    {
        SecretBytes out = SecretBytes::zeroed(length);
        expand(suiteId, prk, label, info, out.mutableView());
        return out;
    }

private:
    void mac(Bytes key, std::initializer_list<Bytes> message, std::uint8_t* out)
    {
        if (EVP_MAC_init(m_ctx.get(), key.data(), key.size(), nullptr) != 1)
            throw CryptoError::libraryFailure("EVP_MAC_init");
        for (const Bytes part : message)
            if (!part.empty() && EVP_MAC_update(m_ctx.get(), part.data(), part.size()) != 1)
                throw CryptoError::libraryFailure("EVP_MAC_update");
        std::size_t written = 0;
        if (EVP_MAC_final(m_ctx.get(), out, &written, hashSize) != 1 || written != hashSize)
            throw CryptoError::libraryFailure("EVP_MAC_final");
    }

    openssl::MacCtxPtr m_ctx;
};

// DHKEM ExtractAndExpand (section 4.1).
SecretBytes extractAndExpand(LabeledKdf& kdf, Bytes dh, Bytes kemContext)
{
    const SecretBytes eaePrk = kdf.extract(kemSuiteId, {}, "eae_prk", dh);
    return kdf.expand(kemSuiteId, eaePrk.view(), "shared_secret", kemContext, hashSize);
}

// KeySchedule for mode_base (section 5.1).
HPKEEnvelope::Context keySchedule(LabeledKdf& kdf, SecretBytes sharedSecret, Bytes info)
{
    const SecretBytes pskIdHash = kdf.extract(hpkeSuiteId, {}, "psk_id_hash", {});
    const SecretBytes infoHash = kdf.extract(hpkeSuiteId, {}, "info_hash", info);
    const std::uint8_t mode[] = {modeBase};
    const auto keyScheduleContext = concatenated({mode, pskIdHash.view(), infoHash.view()});
    const SecretBytes secret = kdf.extract(hpkeSuiteId, sharedSecret.view(), "secret", {});

    HPKEEnvelope::Context context;
    context.key = kdf.expand(hpkeSuiteId, secret.view(), "key", keyScheduleContext, AesGcm::keySize);
    kdf.expand(hpkeSuiteId, secret.view(), "base_nonce", keyScheduleContext, context.baseNonce);
    context.sharedSecret = std::move(sharedSecret);
    return context;
}

} // namespace

std::vector<std::uint8_t> HPKEEnvelope::info(std::string_view blobId)
{
    std::vector<std::uint8_t> out(infoLabel.size() + blobId.size());
    std::copy(blobId.begin(), blobId.end(), std::copy(infoLabel.begin(), infoLabel.end(), out.begin()));
    return out;
}

SealedSecret HPKEEnvelope::seal(std::span<const std::uint8_t> plaintext, const P256PublicKey& recipient,
                                std::span<const std::uint8_t> info)
{
    const SenderContext sender = setupBaseSender(recipient, info, P256PrivateKey::generate());
    return {{sender.enc.begin(), sender.enc.end()}, sender.context.sealFirst({}, plaintext)};
}

SecretBytes HPKEEnvelope::open(const SealedSecret& sealed, const OpeningKey& key, std::span<const std::uint8_t> info)
{
    // Refuse what cannot be a message before the key is asked for anything.
    if (sealed.ciphertext.size() < AesGcm::tagSize)
        throw CryptoError::invalidParameter("The sealed value is shorter than its authentication tag.");
    const Context context = setupBaseReceiver(sealed.encapsulatedKey, key, info);
    return context.openFirst({}, sealed.ciphertext);
}

P256PrivateKey HPKEEnvelope::deriveKeyPair(std::span<const std::uint8_t> ikm)
{
    LabeledKdf kdf;
    const SecretBytes dkpPrk = kdf.extract(kemSuiteId, {}, "dkp_prk", ikm);
    for (unsigned counter = 0; counter <= 255; ++counter) {
        const std::uint8_t counterByte[] = {std::uint8_t(counter)};
        // The P-256 bitmask is 0xFF: the candidate is used as it comes.
        const SecretBytes candidate = kdf.expand(kemSuiteId, dkpPrk.view(), "candidate", counterByte, hashSize);
        if (P256PrivateKey::isValidScalar(candidate.view()))
            return P256PrivateKey::fromScalar(candidate.view());
    }
    throw CryptoError::invalidParameter("DeriveKeyPair found no valid scalar.");
}

HPKEEnvelope::SenderContext HPKEEnvelope::setupBaseSender(const P256PublicKey& recipient,
                                                          std::span<const std::uint8_t> info,
                                                          const P256PrivateKey& ephemeral)
{
    // Encap: dh = DH(skE, pkR); kem_context = enc || pkRm.
    const SecretBytes dh = ephemeral.sharedSecretX(recipient);
    const P256PublicKey::Uncompressed& enc = ephemeral.publicKey().uncompressed();
    const auto kemContext = concatenated({enc, recipient.uncompressed()});
    LabeledKdf kdf;
    return {enc, keySchedule(kdf, extractAndExpand(kdf, dh.view(), kemContext), info)};
}

HPKEEnvelope::Context HPKEEnvelope::setupBaseReceiver(std::span<const std::uint8_t> enc, const OpeningKey& key,
                                                      std::span<const std::uint8_t> info)
{
    // Decap: pkE = DeserializePublicKey(enc) with its validation; dh = DH(skR, pkE).
    const P256PublicKey ephemeral = P256PublicKey::fromUncompressed(enc);
    const SecretBytes dh = key.sharedSecretX(ephemeral);
    const auto kemContext = concatenated({ephemeral.uncompressed(), key.publicKey().uncompressed()});
    LabeledKdf kdf;
    return keySchedule(kdf, extractAndExpand(kdf, dh.view(), kemContext), info);
}

std::vector<std::uint8_t> HPKEEnvelope::Context::sealFirst(std::span<const std::uint8_t> aad,
                                                           std::span<const std::uint8_t> plaintext) const
{
    std::vector<std::uint8_t> ciphertext(plaintext.size() + AesGcm::tagSize);
    AesGcm::seal(key.view(), baseNonce, aad, plaintext, ciphertext);
    return ciphertext;
}

SecretBytes HPKEEnvelope::Context::openFirst(std::span<const std::uint8_t> aad,
                                             std::span<const std::uint8_t> ciphertext) const
{
    if (ciphertext.size() < AesGcm::tagSize)
        throw CryptoError::invalidParameter("The sealed value is shorter than its authentication tag.");
    // Decrypted straight into the wiping buffer; on a bad tag it is wiped and dropped.
    SecretBytes plaintext = SecretBytes::zeroed(ciphertext.size() - AesGcm::tagSize);
    if (!AesGcm::open(key.view(), baseNonce, aad, ciphertext, plaintext.mutableView()))
        throw CryptoError::authenticationFailure();
    return plaintext;
}

} // namespace quillvane
