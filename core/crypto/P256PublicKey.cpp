#include "crypto/P256PublicKey.h"

#include "crypto/CryptoError.h"
#include "crypto/OpenSslHandles.h"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/params.h>

#include <algorithm>

namespace quillvane {

P256PublicKey::P256PublicKey(std::shared_ptr<EVP_PKEY> key, const Uncompressed& encoded)
    : m_key(std::move(key))
    , m_encoded(encoded)
{
}

P256PublicKey P256PublicKey::fromUncompressed(std::span<const std::uint8_t> bytes)
{
    // OpenSSL would also take the hybrid form (0x06/0x07), so the prefix is
    // checked here.
    if (bytes.size() != uncompressedSize || bytes[0] != 0x04)
        throw CryptoError::invalidPublicKey();

    Uncompressed encoded;
    std::copy(bytes.begin(), bytes.end(), encoded.begin());

    openssl::PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    if (!ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1)
        throw CryptoError::libraryFailure("EVP_PKEY_fromdata_init");
    char group[] = "P-256";
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_PKEY_PARAM_GROUP_NAME, group, 0),
        OSSL_PARAM_construct_octet_string(OSSL_PKEY_PARAM_PUB_KEY, encoded.data(), encoded.size()),
        OSSL_PARAM_construct_end(),
    };
    EVP_PKEY* key = nullptr;
    // The import decodes the point and refuses one that is not on the curve.
    if (EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, const_cast<OSSL_PARAM*>(params)) != 1) {
        ERR_clear_error();
        throw CryptoError::invalidPublicKey();
    }
    return P256PublicKey(std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free), encoded);
}

} // namespace quillvane
