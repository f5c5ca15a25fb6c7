#pragma once

#include "crypto/AesGcm.h"
#include "crypto/BackupError.h"
#include "models/SecretBytes.h"
#include "models/Timestamp.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillvane {

// The passphrase-encrypted backup file. Layout:
//   N (4 bytes, big-endian, N >= 1) || header (N bytes of JSON) ||
//   nonce (12) || ciphertext || tag (16)
// The header says how the key was derived (PBKDF2-HMAC-SHA256 over the
// passphrase's UTF-8 bytes) and what the file holds, so the import sheet can
// show it without the passphrase; AES-256-GCM authenticates it byte for byte
// as additional data. Pure byte-buffer work, safe from any thread; derived
// keys and plaintext live only in wiping buffers.
class BackupCrypto final
{
public:
    static constexpr std::string_view format = "zemsecret";
    static constexpr std::int64_t version = 1;
    static constexpr std::string_view kdf = "pbkdf2-sha256";
    static constexpr std::uint32_t iterations = 600000;
    // The round count comes from the file: a larger one is refused as not a
    // backup rather than letting a hostile file tie up a core for minutes.
    static constexpr std::uint32_t maximumIterations = 10'000'000;
    static constexpr std::size_t minimumPassphraseLength = 12;
    static constexpr std::size_t saltLength = 32;
    static constexpr std::size_t keyLength = AesGcm::keySize;
    static constexpr std::size_t nonceLength = AesGcm::nonceSize;
    static constexpr std::size_t tagLength = AesGcm::tagSize;

    struct Header
    {
        std::string format;
        std::int64_t version = 0;
        std::string kdf;
        std::int64_t iterations = 0;
        std::vector<std::uint8_t> salt;
        Timestamp createdAt{}; // whole seconds in the file
        std::int64_t itemCount = 0;

        bool operator==(const Header&) const = default;
    };

    BackupCrypto() = delete;

    // A new file with fresh salt and nonce. Throws
    // BackupError::passphraseTooShort below minimumPassphraseLength
    // user-perceived characters.
    static std::vector<std::uint8_t> encrypt(const SecretBytes& payload, std::string_view passphrase,
                                             std::int64_t itemCount, Timestamp createdAt);
    // The same with every input fixed: identical bytes for identical inputs.
    // Applies the same passphrase rule; a header whose iterations lie outside
    // 1...maximumIterations (a file no reader would accept) throws
    // std::invalid_argument; a header string that is not UTF-8 throws the
    // JSON library's error.
    static std::vector<std::uint8_t> encrypt(const SecretBytes& payload, std::string_view passphrase,
                                             const Header& header, std::span<const std::uint8_t, nonceLength> nonce);

    // The header, without the passphrase. Throws BackupError::notABackupFile
    // or unsupportedVersion.
    static Header readHeader(std::span<const std::uint8_t> file);

    // The payload. Throws readHeader's errors, then wrongPassphraseOrCorrupt.
    // The passphrase's length is not checked.
    static SecretBytes decrypt(std::span<const std::uint8_t> file, std::string_view passphrase);

    // PBKDF2-HMAC-SHA256, 32 bytes. Throws wrongPassphraseOrCorrupt when the
    // derivation refuses (for instance zero rounds).
    static SecretBytes deriveKey(std::string_view passphrase, std::span<const std::uint8_t> salt,
                                 std::uint32_t iterations);

    // The header's JSON as written: compact, keys sorted, createdAt as
    // ISO 8601 UTC whole seconds, salt as padded standard Base64.
    static std::string encodeHeader(const Header& header);
};

} // namespace quillvane
