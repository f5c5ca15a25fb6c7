#include "crypto/AesGcm.h"

#include "crypto/CryptoError.h"
#include "crypto/OpenSslHandles.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <climits>

namespace quillvane {

namespace {

// EVP lengths are ints: feed long inputs in pieces.
constexpr std::size_t chunkSize = std::size_t(1) << 30;

openssl::CipherCtxPtr newContext(bool encrypt, std::span<const std::uint8_t> key,
                                 std::span<const std::uint8_t, AesGcm::nonceSize> nonce)
{
    if (key.size() != AesGcm::keySize)
        throw CryptoError::invalidParameter("AES-256-GCM needs a 32-byte key.");
    openssl::CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        throw CryptoError::libraryFailure("EVP_CIPHER_CTX_new");
    // The default GCM IV length is 12, the size used here.
    const int ok = encrypt ? EVP_EncryptInit_ex2(ctx.get(), EVP_aes_256_gcm(), key.data(), nonce.data(), nullptr)
                           : EVP_DecryptInit_ex2(ctx.get(), EVP_aes_256_gcm(), key.data(), nonce.data(), nullptr);
    if (ok != 1)
        throw CryptoError::libraryFailure("EVP_CipherInit_ex2");
    return ctx;
}

// Runs `in` through the cipher into `out` (nullptr for associated data).
bool update(EVP_CIPHER_CTX* ctx, bool encrypt, std::span<const std::uint8_t> in, std::uint8_t* out)
{
    while (!in.empty()) {
        const std::size_t n = std::min(in.size(), chunkSize);
        int written = 0;
        const int ok = encrypt ? EVP_EncryptUpdate(ctx, out, &written, in.data(), int(n))
                               : EVP_DecryptUpdate(ctx, out, &written, in.data(), int(n));
        if (ok != 1)
            return false;
        if (out)
            out += written;
        in = in.subspan(n);
    }
    return true;
}

} // namespace

void AesGcm::seal(std::span<const std::uint8_t> key, std::span<const std::uint8_t, nonceSize> nonce,
                  std::span<const std::uint8_t> aad, std::span<const std::uint8_t> plaintext,
                  std::span<std::uint8_t> out)
{
    if (out.size() != plaintext.size() + tagSize)
        throw CryptoError::invalidParameter("AES-GCM output buffer has the wrong size.");
    const auto ctx = newContext(true, key, nonce);
    if (!update(ctx.get(), true, aad, nullptr) || !update(ctx.get(), true, plaintext, out.data()))
        throw CryptoError::libraryFailure("EVP_EncryptUpdate");
    int finalBytes = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), out.data() + plaintext.size(), &finalBytes) != 1)
        throw CryptoError::libraryFailure("EVP_EncryptFinal_ex");
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, int(tagSize), out.data() + plaintext.size()) != 1)
        throw CryptoError::libraryFailure("EVP_CTRL_GCM_GET_TAG");
}

bool AesGcm::open(std::span<const std::uint8_t> key, std::span<const std::uint8_t, nonceSize> nonce,
                  std::span<const std::uint8_t> aad, std::span<const std::uint8_t> ciphertextAndTag,
                  std::span<std::uint8_t> out)
{
    if (ciphertextAndTag.size() < tagSize)
        return false;
    const std::size_t plainSize = ciphertextAndTag.size() - tagSize;
    if (out.size() != plainSize)
        throw CryptoError::invalidParameter("AES-GCM output buffer has the wrong size.");
    const auto ctx = newContext(false, key, nonce);
    const auto ciphertext = ciphertextAndTag.first(plainSize);
    // The tag is only read by OpenSSL, but the control call takes a non-const pointer.
    std::uint8_t tag[tagSize];
    std::copy(ciphertextAndTag.end() - tagSize, ciphertextAndTag.end(), tag);
    // GCM's final step writes nothing; it only checks the tag.
    std::uint8_t finalOut[tagSize];
    int finalBytes = 0;
    const bool ok = update(ctx.get(), false, aad, nullptr) && update(ctx.get(), false, ciphertext, out.data())
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, int(tagSize), tag) == 1
        && EVP_DecryptFinal_ex(ctx.get(), finalOut, &finalBytes) == 1;
    if (!ok) {
        OPENSSL_cleanse(out.data(), out.size());
        return false;
    }
    return true;
}

} // namespace quillvane
