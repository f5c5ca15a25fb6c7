#include "crypto/P256PrivateKey.h"

#include "crypto/CryptoError.h"
#include "crypto/OpenSslHandles.h"

#include <openssl/core_names.h>
#include <openssl/obj_mac.h>

#include <algorithm>
#include <array>

namespace quillvane {

namespace {

// The order n of the P-256 group, big-endian.
constexpr std::array<std::uint8_t, 32> groupOrder = {
    0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xBC, 0xE6, 0xFA, 0xAD, 0xA7, 0x17, 0x9E, 0x84, 0xF3, 0xB9, 0xCA, 0xC2, 0xFC, 0x63, 0x25, 0x51,
};

P256PublicKey::Uncompressed encodedPublicKey(EVP_PKEY* key)
{
    P256PublicKey::Uncompressed encoded{};
    std::size_t length = 0;
    // EC keys encode their public point uncompressed unless told otherwise.
    if (EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, encoded.data(), encoded.size(), &length) != 1
        || length != encoded.size() || encoded[0] != 0x04)
        throw CryptoError::libraryFailure("EVP_PKEY_get_octet_string_param");
    return encoded;
}

} // namespace

P256PrivateKey::P256PrivateKey(std::shared_ptr<EVP_PKEY> keyPair)
    : m_key(std::move(keyPair))
    , m_public(m_key, encodedPublicKey(m_key.get()))
{
}

P256PrivateKey P256PrivateKey::generate()
{
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    if (!key)
        throw CryptoError::libraryFailure("EVP_PKEY_Q_keygen");
    return P256PrivateKey(std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free));
}

bool P256PrivateKey::isValidScalar(std::span<const std::uint8_t> scalar) noexcept
{
    if (scalar.size() != scalarSize)
        return false;
    const bool zero = std::all_of(scalar.begin(), scalar.end(), [](std::uint8_t b) { return b == 0; });
    // Equal-length big-endian numbers compare like byte strings.
    return !zero && std::lexicographical_compare(scalar.begin(), scalar.end(), groupOrder.begin(), groupOrder.end());
}

P256PrivateKey P256PrivateKey::fromScalar(std::span<const std::uint8_t> scalar)
{
    if (!isValidScalar(scalar))
        throw CryptoError::invalidParameter("A P-256 private key is a 32-byte number from 1 to n-1.");

    // OpenSSL 3.0 does not compute the public point when only the scalar is
    // imported, so compute it here and import both.
    openssl::GroupPtr group(EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1));
    openssl::BnCtxPtr bnCtx(BN_CTX_secure_new());
    openssl::SecretBnPtr d(BN_secure_new());
    if (!group || !bnCtx || !d || !BN_bin2bn(scalar.data(), int(scalar.size()), d.get()))
        throw CryptoError::libraryFailure("BN_bin2bn");
    BN_set_flags(d.get(), BN_FLG_CONSTTIME);
    openssl::PointPtr point(EC_POINT_new(group.get()));
    P256PublicKey::Uncompressed encoded{};
    if (!point || EC_POINT_mul(group.get(), point.get(), d.get(), nullptr, nullptr, bnCtx.get()) != 1
        || EC_POINT_point2oct(group.get(), point.get(), POINT_CONVERSION_UNCOMPRESSED, encoded.data(),
                              encoded.size(), bnCtx.get())
            != encoded.size())
        throw CryptoError::libraryFailure("EC_POINT_mul");

    // A secure BIGNUM makes the parameter builder keep its copy in memory
    // that is cleared when freed.
    openssl::ParamBldPtr builder(OSSL_PARAM_BLD_new());
    if (!builder || OSSL_PARAM_BLD_push_utf8_string(builder.get(), OSSL_PKEY_PARAM_GROUP_NAME, "P-256", 0) != 1
        || OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_PRIV_KEY, d.get()) != 1
        || OSSL_PARAM_BLD_push_octet_string(builder.get(), OSSL_PKEY_PARAM_PUB_KEY, encoded.data(), encoded.size())
            != 1)
        throw CryptoError::libraryFailure("OSSL_PARAM_BLD_push");
    openssl::ParamsPtr params(OSSL_PARAM_BLD_to_param(builder.get()));
    openssl::PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* key = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1
        || EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_KEYPAIR, params.get()) != 1)
        throw CryptoError::libraryFailure("EVP_PKEY_fromdata");
    return P256PrivateKey(std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free));
}

SecretBytes P256PrivateKey::sharedSecretX(const P256PublicKey& peer) const
{
    openssl::PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, m_key.get(), nullptr));
    if (!ctx || EVP_PKEY_derive_init(ctx.get()) != 1)
        throw CryptoError::libraryFailure("EVP_PKEY_derive_init");
    // No peer validation here: P256PublicKey's import already refused points
    // off the curve, which for a cofactor-1 curve is the whole check (the
    // validating variant would run a second scalar multiplication).
    if (EVP_PKEY_derive_set_peer_ex(ctx.get(), peer.handle(), 0) != 1)
        throw CryptoError::libraryFailure("EVP_PKEY_derive_set_peer_ex");
    SecretBytes shared = SecretBytes::zeroed(32);
    std::size_t length = shared.count();
    if (EVP_PKEY_derive(ctx.get(), shared.mutableView().data(), &length) != 1 || length != shared.count())
        throw CryptoError::libraryFailure("EVP_PKEY_derive");
    return shared;
}

} // namespace quillvane
