#include "models/ValidUtf8.h"

#include "models/UnicodeText.h"
#include "models/SecretBytes.h"

#include <openssl/crypto.h>

namespace quillvane {

ValidUtf8::ValidUtf8(std::string_view bytes)
{
    if (unicode::isValidUtf8(bytes)) {
        m_view = bytes;
    } else {
        m_copy = sanitizedUtf8(bytes);
        m_view = m_copy;
    }
}

ValidUtf8::~ValidUtf8()
{
    wipe(m_copy);
}

void wipe(std::string& scratch) noexcept
{
    // Growing to the capacity never reallocates, and makes the whole buffer
    // part of the string so it can be overwritten legally.
    scratch.resize(scratch.capacity());
    OPENSSL_cleanse(scratch.data(), scratch.size());
    scratch.clear();
}

} // namespace quillvane
