/*
 * Writes and reads the passphrase-encrypted backup format: a four-byte big-endian header length,
 * the JSON header, a nonce, then AES-GCM ciphertext and tag, with the header bytes as additional
 * authenticated data. encrypt builds a Header, serialises it with encodeHeader, derives a key with
 * deriveKey and seals the payload. readHeader and decrypt both go through parseFile, which splits
 * the buffer and rejects bad headers before any key is derived. decrypt then derives the key from
 * the header's own salt and round count and opens the sealed part, so altering any header byte
 * makes the tag fail.
 */
#include "crypto/BackupCrypto.h"

#include "crypto/Base64.h"
#include "crypto/CharacterCount.h"
#include "models/SecureRandom.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <array>
#include <climits>
#include <optional>
#include <stdexcept>

namespace quillvane {

namespace {

// Width of the big-endian header-length prefix; a 32-bit length caps the header at UINT32_MAX
// bytes, which encrypt enforces.
constexpr std::size_t lengthFieldSize = 4;

// A file split along its layout, header decoded; `headerBytes` and `sealed`
// point into the caller's buffer.
struct ParsedFile
{
    BackupCrypto::Header header;
    // The header exactly as stored, not re-encoded: decrypt passes these bytes as AES-GCM
    // additional data, so they must match what encrypt authenticated byte for byte.
    std::span<const std::uint8_t> headerBytes;
    std::span<const std::uint8_t> sealed; // nonce || ciphertext || tag
};

// Gives a value only for a JSON integer that fits std::int64_t; floats, strings and absent keys
// give none, and an unsigned value above INT64_MAX, such as 9223372036854775808, is refused rather
// than read as a signed number.
std::optional<std::int64_t> integerField(const nlohmann::json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer())
        return std::nullopt;
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(INT64_MAX))
        return std::nullopt;
    return it->get<std::int64_t>();
}

std::optional<std::string> stringField(const nlohmann::json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

// Any valid JSON object with the seven keys of the right types; extra keys
// are ignored.
std::optional<BackupCrypto::Header> decodeHeader(std::span<const std::uint8_t> bytes)
{
    // Parsing without exceptions: malformed JSON yields a discarded value, which is not an object,
    // so it ends in nullopt like any non-object top level.
    const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
    if (!json.is_object())
        return std::nullopt;
    const auto format = stringField(json, "format");
    const auto version = integerField(json, "version");
    const auto kdf = stringField(json, "kdf");
    const auto iterations = integerField(json, "iterations");
    const auto saltText = stringField(json, "salt");
    const auto createdAtText = stringField(json, "createdAt");
    const auto itemCount = integerField(json, "itemCount");
    if (!format || !version || !kdf || !iterations || !saltText || !createdAtText || !itemCount)
        return std::nullopt;
    // A salt that is not strict padded Base64, or a createdAt that does not parse, rejects the
    // whole header.
    auto salt = base64Decode(*saltText);
    const auto createdAt = parseIso8601Seconds(*createdAtText);
    if (!salt || !createdAt)
        return std::nullopt;
    return BackupCrypto::Header{*format, *version, *kdf, *iterations, std::move(*salt), *createdAt, *itemCount};
}

ParsedFile parseFile(std::span<const std::uint8_t> file)
{
    // At least the length field and one header byte, since a header of N >= 1 bytes is required.
    if (file.size() < lengthFieldSize + 1)
        throw BackupError::notABackupFile();
    // Big-endian: the bytes 00 00 01 2C give a header length of 300.
    const std::uint64_t headerSize = (std::uint64_t(file[0]) << 24) | (std::uint64_t(file[1]) << 16)
        | (std::uint64_t(file[2]) << 8) | std::uint64_t(file[3]);
    // The subtraction cannot underflow, since size is at least 5 here. A zero length, or one
    // reaching past the buffer's end, means no valid header. The remainder may be empty; decrypt
    // checks its size.
    if (headerSize == 0 || file.size() - lengthFieldSize < headerSize)
        throw BackupError::notABackupFile();
    const auto headerBytes = file.subspan(lengthFieldSize, std::size_t(headerSize));
    auto header = decodeHeader(headerBytes);
    // Format is checked first: another format is not a backup at all, while the right format with
    // another version or kdf becomes unsupportedVersion carrying the file's version.
    if (!header || header->format != BackupCrypto::format)
        throw BackupError::notABackupFile();
    if (header->version != BackupCrypto::version || header->kdf != BackupCrypto::kdf)
        throw BackupError::unsupportedVersion(header->version);
    // Checked before any derivation: a file must not be able to choose an
    // unbounded amount of work.
    if (header->iterations < 1 || header->iterations > std::int64_t(BackupCrypto::maximumIterations))
        throw BackupError::notABackupFile();
    // Everything after the header is the sealed part: nonce, ciphertext and tag.
    return {std::move(*header), headerBytes, file.subspan(lengthFieldSize + std::size_t(headerSize))};
}

void appendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(std::uint8_t(value >> 24));
    out.push_back(std::uint8_t(value >> 16));
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

} // namespace

std::string BackupCrypto::encodeHeader(const Header& header)
{
    // nlohmann::json keeps object keys in a std::map, so dump() writes them
    // sorted; without an indent it is compact. "/" is not escaped.
    nlohmann::json json;
    json["format"] = header.format;
    json["version"] = header.version;
    json["kdf"] = header.kdf;
    json["iterations"] = header.iterations;
    json["salt"] = base64Encode(header.salt);
    json["createdAt"] = formatIso8601Seconds(header.createdAt);
    json["itemCount"] = header.itemCount;
    return json.dump();
}

std::vector<std::uint8_t> BackupCrypto::encrypt(const SecretBytes& payload, std::string_view passphrase,
                                                std::int64_t itemCount, Timestamp createdAt)
{
    // Checked here, before salt and nonce are drawn, and again by the overload this calls.
    if (userPerceivedCharacterCount(passphrase) < minimumPassphraseLength)
        throw BackupError::passphraseTooShort();
    // Uses the class's default round count and a saltLength-byte (32) salt, filled with random
    // bytes on the next line.
    Header header{std::string(format), version, std::string(kdf), iterations,
                  std::vector<std::uint8_t>(saltLength), createdAt, itemCount};
    fillSecureRandom(header.salt);
    std::array<std::uint8_t, nonceLength> nonce;
    fillSecureRandom(nonce);
    return encrypt(payload, passphrase, header, nonce);
}

std::vector<std::uint8_t> BackupCrypto::encrypt(const SecretBytes& payload, std::string_view passphrase,
                                                const Header& header,
                                                std::span<const std::uint8_t, nonceLength> nonce)
{
    if (userPerceivedCharacterCount(passphrase) < minimumPassphraseLength)
        throw BackupError::passphraseTooShort();
    // Refuses a header no reader would accept, and keeps the later cast to std::uint32_t in range.
    if (header.iterations < 1 || header.iterations > std::int64_t(maximumIterations))
        throw std::invalid_argument("Backup iterations must be between 1 and 10000000.");
    const std::string headerText = encodeHeader(header);
    // The header length must fit the four-byte prefix.
    if (headerText.size() > UINT32_MAX)
        throw std::invalid_argument("Backup header too long.");
    const SecretBytes key = deriveKey(passphrase, header.salt, std::uint32_t(header.iterations));

    const auto headerBytes = std::span(reinterpret_cast<const std::uint8_t*>(headerText.data()), headerText.size());
    std::vector<std::uint8_t> file;
    // The exact final size: for a 200-byte header and a 50-byte payload, 4 + 200 + 12 + 50 + 16 =
    // 282 bytes.
    file.reserve(lengthFieldSize + headerBytes.size() + nonceLength + payload.count() + tagLength);
    appendBigEndian32(file, std::uint32_t(headerBytes.size()));
    file.insert(file.end(), headerBytes.begin(), headerBytes.end());
    file.insert(file.end(), nonce.begin(), nonce.end());
    const std::size_t sealedAt = file.size();
    // Grown first so seal writes ciphertext and tag in place after the nonce. The header bytes are
    // the AAD, so the header cannot change without decryption failing.
    file.resize(sealedAt + payload.count() + tagLength);
    AesGcm::seal(key.view(), nonce, headerBytes, payload.view(), std::span(file).subspan(sealedAt));
    return file;
}

// Validates the header exactly as decrypt does, but derives no key and ignores the sealed part. It
// works without the passphrase, and also on a file whose sealed part is truncated.
BackupCrypto::Header BackupCrypto::readHeader(std::span<const std::uint8_t> file)
{
    return parseFile(file).header;
}

SecretBytes BackupCrypto::decrypt(std::span<const std::uint8_t> file, std::string_view passphrase)
{
    const ParsedFile parsed = parseFile(file);
    // Too short for nonce and tag: no point deriving a key first.
    if (parsed.sealed.size() < nonceLength + tagLength)
        throw BackupError::wrongPassphraseOrCorrupt();
    // parseFile bounded iterations to 1...maximumIterations, so the cast keeps the value.
    const SecretBytes key = deriveKey(passphrase, parsed.header.salt, std::uint32_t(parsed.header.iterations));
    const auto nonce = parsed.sealed.first<nonceLength>();
    const auto ciphertextAndTag = parsed.sealed.subspan(nonceLength);
    // The size cannot go negative because of the check above; a sealed part of exactly 28 bytes
    // gives an empty payload.
    SecretBytes payload = SecretBytes::zeroed(ciphertextAndTag.size() - tagLength);
    // A wrong passphrase, an altered header and altered ciphertext all fail here and are reported
    // alike.
    if (!AesGcm::open(key.view(), nonce, parsed.headerBytes, ciphertextAndTag, payload.mutableView()))
        throw BackupError::wrongPassphraseOrCorrupt();
    return payload;
}

SecretBytes BackupCrypto::deriveKey(std::string_view passphrase, std::span<const std::uint8_t> salt,
                                    std::uint32_t iterations)
{
    // OpenSSL takes int lengths and counts.
    if (iterations == 0 || iterations > std::uint32_t(INT_MAX) || passphrase.size() > std::size_t(INT_MAX)
        || salt.size() > std::size_t(INT_MAX))
        throw BackupError::wrongPassphraseOrCorrupt();
    // keyLength is 32, the AES-256 key size. PKCS5_PBKDF2_HMAC returns 1 on success.
    SecretBytes key = SecretBytes::zeroed(keyLength);
    if (PKCS5_PBKDF2_HMAC(passphrase.data(), int(passphrase.size()), salt.data(), int(salt.size()),
                          int(iterations), EVP_sha256(), int(key.count()), key.mutableView().data())
        != 1)
        throw BackupError::wrongPassphraseOrCorrupt(); // the buffer is wiped on the way out
    return key;
}

} // namespace quillvane
