// A backup file as it comes from disk: the header reads without the
// passphrase, a header the reader accepts survives the writer, and nothing
// but an intact file decrypts: a file that opens is exactly what an honest
// writer makes of its header, nonce and plaintext, and no damage to it opens.

#include "FuzzCheck.h"
#include "FuzzMaterial.h"

#include "crypto/AesGcm.h"
#include "crypto/BackupCrypto.h"

#include <exception>
#include <optional>
#include <vector>

using namespace quillvane;
using namespace quillvane::fuzz;

namespace {

std::vector<std::uint8_t> lengthPrefixed(std::string_view header)
{
    const auto size = std::uint32_t(header.size());
    std::vector<std::uint8_t> out{std::uint8_t(size >> 24), std::uint8_t(size >> 16), std::uint8_t(size >> 8),
                                  std::uint8_t(size)};
    out.insert(out.end(), header.begin(), header.end());
    return out;
}

// The file's BackupError, or none when it reads; any other exception is a bug.
template <typename Fn>
std::optional<BackupError> backupErrorOf(Fn&& fn)
{
    try {
        fn();
        return std::nullopt;
    } catch (const BackupError& error) {
        return error;
    }
}

std::optional<SecretBytes> decrypted(std::span<const std::uint8_t> file, std::string_view passphrase)
{
    try {
        return BackupCrypto::decrypt(file, passphrase);
    } catch (const BackupError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> file(data, size);
    BackupCrypto::Header header;
    if (backupErrorOf([&] { header = BackupCrypto::readHeader(file); }))
        return 0;

    // What the reader accepts, the writer writes in a form it reads back.
    FUZZ_CHECK(header.format == BackupCrypto::format && header.version == BackupCrypto::version);
    FUZZ_CHECK(header.iterations >= 1 && header.iterations <= std::int64_t(BackupCrypto::maximumIterations));
    FUZZ_CHECK(BackupCrypto::readHeader(lengthPrefixed(BackupCrypto::encodeHeader(header))) == header);

    // Key derivation is the slow part: many rounds are only parsed.
    if (header.iterations > maximumFuzzIterations)
        return 0;
    const auto wrong = backupErrorOf([&] { (void)BackupCrypto::decrypt(file, wrongPassphrase); });
    FUZZ_CHECK(wrong && wrong->code() == BackupError::Code::wrongPassphraseOrCorrupt);
    const std::optional<SecretBytes> plaintext = decrypted(file, backupPassphrase);
    if (!plaintext)
        return 0;

    // Every byte of a file that opens is authenticated: sealing the
    // plaintext again under its header and nonce gives the file back.
    const std::size_t headerSize =
        (std::size_t(file[0]) << 24) | (std::size_t(file[1]) << 16) | (std::size_t(file[2]) << 8) | file[3];
    const auto headerBytes = file.subspan(4, headerSize);
    const auto nonce = file.subspan(4 + headerSize).first<BackupCrypto::nonceLength>();
    const SecretBytes key = BackupCrypto::deriveKey(backupPassphrase, header.salt, std::uint32_t(header.iterations));
    std::vector<std::uint8_t> resealed(file.begin(), file.begin() + std::ptrdiff_t(4 + headerSize + nonce.size()));
    const std::size_t sealedAt = resealed.size();
    resealed.resize(sealedAt + plaintext->count() + BackupCrypto::tagLength);
    AesGcm::seal(key.view(), nonce, headerBytes, plaintext->view(), std::span(resealed).subspan(sealedAt));
    FUZZ_CHECK(std::equal(resealed.begin(), resealed.end(), file.begin(), file.end()));

    // And no damage to it opens: a flipped bit anywhere, one byte less, one
    // byte more.
    std::vector<std::uint8_t> damaged(file.begin(), file.end());
    for (std::size_t at = 0; at < damaged.size(); at += 1 + damaged.size() / 64) {
        damaged[at] ^= 0x01;
        FUZZ_CHECK(!decrypted(damaged, backupPassphrase));
        damaged[at] ^= 0x01;
    }
    FUZZ_CHECK(!decrypted(file.first(file.size() - 1), backupPassphrase));
    damaged.push_back(0);
    FUZZ_CHECK(!decrypted(damaged, backupPassphrase));
    return 0;
}
