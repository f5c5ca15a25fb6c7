/*
 * Encodes and decodes standard padded Base64 with OpenSSL's block functions, keeping the output
 * and the decode buffer in wiping memory. Decoding checks the length, padding and alphabet itself
 * before calling EVP_DecodeBlock, then drops the bytes that the padding stood for.
 */
#include "domain/SecretBase64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace quillvane {

namespace {

bool isAlphabet(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

WipingString secretBase64Encode(std::span<const std::uint8_t> bytes)
{
    // The cap keeps the int length passed to EVP_EncodeBlock, and the encoded length of four
    // thirds of it, within int.
    if (bytes.size() > std::size_t(INT_MAX / 4 * 3))
        throw std::length_error("Value too long for Base64.");
    // Rounds up to whole groups of four; for example, 5 bytes give 4 * ((5 + 2) / 3) = 8
    // characters.
    const std::size_t length = 4 * ((bytes.size() + 2) / 3);
    WipingString out(length + 1, '\0'); // EVP_EncodeBlock writes a terminator
    if (!bytes.empty())
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), int(bytes.size()));
    // Cuts the terminator off again.
    out.resize(length);
    return out;
}

std::optional<SecretBytes> secretBase64Decode(std::string_view text)
{
    if (text.size() % 4 != 0 || text.size() > std::size_t(INT_MAX))
        return std::nullopt;
    if (text.empty())
        return SecretBytes();
    // The size is a nonzero multiple of four here, so text[size - 2] exists; "QQ==" gives padding
    // 2 and the body "QQ".
    std::size_t padding = 0;
    if (text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    const auto body = text.substr(0, text.size() - padding);
    // An '=' anywhere in the body fails this check, so padding is accepted only at the end.
    if (!std::all_of(body.begin(), body.end(), isAlphabet))
        return std::nullopt;
    // EVP_DecodeBlock counts pad characters as zero bytes; they are cut off
    // when the result is copied out.
    WipingBytes decoded(text.size() / 4 * 3);
    const int written =
        EVP_DecodeBlock(decoded.data(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    // Each full group of four must give three bytes; for "QQ==", 3 are written and 3 - 2 = 1 byte
    // is returned.
    if (written < 0 || std::size_t(written) != decoded.size())
        return std::nullopt;
    return SecretBytes(std::span<const std::uint8_t>(decoded).first(decoded.size() - padding));
}

} // namespace quillvane
