#include "crypto/CryptoError.h"

#include <openssl/err.h>

namespace quillvane {

CryptoError CryptoError::libraryFailure(const char* operation)
{
    std::string what = std::string("Cryptographic operation failed: ") + operation;
    if (const unsigned long err = ERR_peek_last_error()) {
        char text[256];
        ERR_error_string_n(err, text, sizeof text);
        what += " (";
        what += text;
        what += ")";
    }
    // Leave no stale entries behind for the next caller on this thread.
    ERR_clear_error();
    return {Code::libraryFailure, what};
}

} // namespace quillvane
