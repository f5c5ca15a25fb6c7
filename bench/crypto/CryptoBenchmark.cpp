// Sealing, opening and backup key derivation, each next to the bare OpenSSL
// work it cannot avoid, measured in the same run so the ratio is what counts:
//   seal: one P-256 key generation plus one ECDH with the recipient key
//         already imported;
//   open: one import of the 65-byte enc (the import checks the point is on
//         the curve, all a cofactor-1 curve needs) plus one ECDH without the
//         validating set_peer, which would run a second scalar multiplication;
//   backup: one PKCS5_PBKDF2_HMAC call with the same rounds.

#include "crypto/BackupCrypto.h"
#include "crypto/HPKEEnvelope.h"
#include "crypto/SoftwareSealer.h"

#include <benchmark/benchmark.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

using namespace quillvane;

namespace {

// Only feeds HPKEEnvelope::info, so seal and open in every iteration use the same info.
const std::string blobId = "3F2504E0-4F89-41D3-9A0C-0305E82C3301";
// The 64-byte plaintext: byte i is i*7+1 wrapped to 8 bits, so byte 40 is 281 mod 256 = 25.
const std::array<std::uint8_t, 64> value = [] {
    std::array<std::uint8_t, 64> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i * 7 + 1);
    return bytes;
}();

// The benchmarks have no error path, so a failed OpenSSL step aborts the whole run with its name
// instead of timing a failure.
void require(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "bench_crypto: %s failed\n", what);
        std::abort();
    }
}

// Derives the shared secret from key's private half and peer's public half; the 0 passed to
// set_peer_ex turns off peer validation. The 32-byte buffer is one P-256 coordinate.
void ecdh(EVP_PKEY* key, EVP_PKEY* peer)
{
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr);
    std::uint8_t shared[32];
    std::size_t length = sizeof shared;
    require(ctx && EVP_PKEY_derive_init(ctx) == 1 && EVP_PKEY_derive_set_peer_ex(ctx, peer, 0) == 1
                && EVP_PKEY_derive(ctx, shared, &length) == 1,
            "ECDH");
    // Keeps the compiler from dropping a derive whose output is otherwise never read.
    benchmark::DoNotOptimize(shared);
    EVP_PKEY_CTX_free(ctx);
}

// Builds a public-only P-256 key from an uncompressed point; EVP_PKEY_fromdata is the import step
// that the open bound counts.
EVP_PKEY* importPoint(std::span<const std::uint8_t> point)
{
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr);
    // A mutable array, because OSSL_PARAM_construct_utf8_string takes a non-const char*; the size
    // 0 lets OpenSSL take the length from the terminating null.
    char group[] = "P-256";
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_PKEY_PARAM_GROUP_NAME, group, 0),
        OSSL_PARAM_construct_octet_string(OSSL_PKEY_PARAM_PUB_KEY, const_cast<std::uint8_t*>(point.data()),
                                          point.size()),
        OSSL_PARAM_construct_end(),
    };
    EVP_PKEY* key = nullptr;
    require(ctx && EVP_PKEY_fromdata_init(ctx) == 1 && EVP_PKEY_fromdata(ctx, &key, EVP_PKEY_PUBLIC_KEY, params) == 1,
            "EVP_PKEY_fromdata");
    EVP_PKEY_CTX_free(ctx);
    return key;
}

// Exports the 65-byte uncompressed encoding, a 0x04 prefix then 32-byte x and y; any other length
// aborts.
std::array<std::uint8_t, 65> publicPoint(EVP_PKEY* key)
{
    std::array<std::uint8_t, 65> point{};
    std::size_t length = 0;
    require(EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size(), &length) == 1
                && length == point.size(),
            "EVP_PKEY_get_octet_string_param");
    return point;
}

void SoftwareSealerSeal64(benchmark::State& state)
{
    SoftwareSealer sealer(P256PrivateKey::generate());
    const auto info = HPKEEnvelope::info(blobId);
    // Every iteration seals the same 64 bytes under the same info.
    for (auto _ : state)
        benchmark::DoNotOptimize(sealer.seal(value, info));
}

void BareSealBound(benchmark::State& state)
{
    // The recipient is exported and imported again, so the ECDH peer is a public-only key; this
    // setup stays outside the timed loop.
    EVP_PKEY* recipientPair = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    EVP_PKEY* recipient = importPoint(publicPoint(recipientPair));
    for (auto _ : state) {
        // A fresh ephemeral key each iteration, so key generation is inside the timed cost.
        EVP_PKEY* ephemeral = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        require(ephemeral, "EVP_PKEY_Q_keygen");
        ecdh(ephemeral, recipient);
        EVP_PKEY_free(ephemeral);
    }
    EVP_PKEY_free(recipient);
    EVP_PKEY_free(recipientPair);
}

void SoftwareSealerOpen64(benchmark::State& state)
{
    SoftwareSealer sealer(P256PrivateKey::generate());
    const auto info = HPKEEnvelope::info(blobId);
    // Sealed once before the loop, so each iteration only opens the same sealed value.
    const SealedSecret sealed = sealer.seal(value, info);
    for (auto _ : state)
        benchmark::DoNotOptimize(sealer.open(sealed, info));
}

void BareOpenBound(benchmark::State& state)
{
    EVP_PKEY* recipient = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    EVP_PKEY* sender = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    // The sender's 65-byte public point is imported afresh each iteration, as enc would be on each
    // open.
    const auto enc = publicPoint(sender);
    for (auto _ : state) {
        EVP_PKEY* ephemeral = importPoint(enc);
        ecdh(recipient, ephemeral);
        EVP_PKEY_free(ephemeral);
    }
    EVP_PKEY_free(sender);
    EVP_PKEY_free(recipient);
}

// A fixed passphrase and the salt bytes 1 to 32, so both PBKDF2 benchmarks derive from identical
// input.
constexpr std::string_view passphrase = "correct horse battery staple";
constexpr std::array<std::uint8_t, 32> salt = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                               17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

void BackupDeriveKey(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BackupCrypto::deriveKey(passphrase, salt, BackupCrypto::iterations));
}

void BarePbkdf2(benchmark::State& state)
{
    // One 32-byte key buffer is reused across iterations, with the same SHA-256 and round count
    // BackupCrypto::iterations that BackupDeriveKey uses.
    std::array<std::uint8_t, 32> key{};
    for (auto _ : state) {
        require(PKCS5_PBKDF2_HMAC(passphrase.data(), int(passphrase.size()), salt.data(), int(salt.size()),
                                  int(BackupCrypto::iterations), EVP_sha256(), int(key.size()), key.data())
                    == 1,
                "PKCS5_PBKDF2_HMAC");
        benchmark::DoNotOptimize(key);
    }
}

} // namespace

// Each measured piece next to its bound, so one run gives both numbers.
BENCHMARK(BareSealBound)->Unit(benchmark::kMicrosecond);
BENCHMARK(SoftwareSealerSeal64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareOpenBound)->Unit(benchmark::kMicrosecond);
BENCHMARK(SoftwareSealerOpen64)->Unit(benchmark::kMicrosecond);
// MinTime 1.0 gives each slow key derivation at least a second of iterations.
BENCHMARK(BarePbkdf2)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BackupDeriveKey)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Supplies main, which parses the benchmark flags and runs the registrations above in their order.
BENCHMARK_MAIN();
