#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quillvane {

// AES-256-GCM with a 12-byte nonce and a 16-byte tag appended to the
// ciphertext, the form shared by the sealing envelope and backup files.
class AesGcm final
{
public:
    static constexpr std::size_t keySize = 32;
    static constexpr std::size_t nonceSize = 12;
    static constexpr std::size_t tagSize = 16;

    AesGcm() = delete;

    // Writes ciphertext || tag into `out`, which must hold plaintext.size() + tagSize bytes.
    static void seal(std::span<const std::uint8_t> key, std::span<const std::uint8_t, nonceSize> nonce,
                     std::span<const std::uint8_t> aad, std::span<const std::uint8_t> plaintext,
                     std::span<std::uint8_t> out);

    // Decrypts ciphertext || tag into `out` (ciphertextAndTag.size() - tagSize
    // bytes). Returns false when the input is shorter than a tag or the tag
    // does not verify; `out` is then wiped, so no unauthenticated plaintext
    // survives.
    [[nodiscard]] static bool open(std::span<const std::uint8_t> key,
                                   std::span<const std::uint8_t, nonceSize> nonce,
                                   std::span<const std::uint8_t> aad,
                                   std::span<const std::uint8_t> ciphertextAndTag,
                                   std::span<std::uint8_t> out);
};

} // namespace quillvane
