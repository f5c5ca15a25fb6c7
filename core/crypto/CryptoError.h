#pragma once

#include <stdexcept>
#include <string>

namespace quillvane {

// A failure of a cryptographic primitive: a key or point that is not valid,
// an authentication tag that does not match, or the library refusing an
// operation. The sealing layer passes these through unchanged.
class CryptoError : public std::runtime_error
{
public:
    enum class Code {
        invalidPublicKey,      // not an uncompressed point on P-256
        invalidParameter,      // a key, nonce or ciphertext of the wrong size or range
        authenticationFailure, // the tag did not verify: wrong key, wrong context or altered bytes
        libraryFailure,        // OpenSSL refused an operation that should not fail
    };

    CryptoError(Code code, const std::string& what)
        : std::runtime_error(what)
        , m_code(code)
    {
    }

    static CryptoError invalidPublicKey()
    {
        return {Code::invalidPublicKey, "The public key is not a valid P-256 point."};
    }
    static CryptoError invalidParameter(const std::string& what) { return {Code::invalidParameter, what}; }
    static CryptoError authenticationFailure()
    {
        return {Code::authenticationFailure, "The sealed data could not be authenticated."};
    }
    // Names the OpenSSL call that failed and drains OpenSSL's error queue.
    static CryptoError libraryFailure(const char* operation);

    Code code() const noexcept { return m_code; }

private:
    Code m_code;
};

} // namespace quillvane
