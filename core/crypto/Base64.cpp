/*
 * Encodes standard padded Base64 and decodes it strictly, using OpenSSL's block functions. Before
 * handing the text to OpenSSL, it checks the text's length, alphabet and padding itself.
 */
#include "crypto/Base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace quillvane {

namespace {

bool isAlphabet(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes)
{
    // Four characters per started group of three bytes: 5 bytes give 8 characters.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    if (bytes.empty())
        return out;
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), int(bytes.size()));
    out.resize(std::size_t(written));
    return out;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    const auto body = text.substr(0, text.size() - padding);
    if (!std::all_of(body.begin(), body.end(), isAlphabet))
        return std::nullopt;
    // Sized before trimming: for "ab==", 3 bytes are written and the padding then cuts them to 1.
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    if (text.empty())
        return out;
    // EVP_DecodeBlock counts pad characters as zero bytes; drop them after.
    const int written =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (written < 0 || std::size_t(written) != out.size())
        return std::nullopt;
    out.resize(out.size() - padding);
    return out;
}

} // namespace quillvane
