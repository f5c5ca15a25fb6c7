// Costs of key custody against a private swtpm started here:
//   - the TPM's ECDH_ZGen as an open outside a batch does it (storage key
//     re-derived, key loaded, salted session with response encryption,
//     everything flushed), next to the same steps with a plain password
//     session, so the price of keeping the shared secret off the bus shows;
//   - ECDH_ZGen inside a sealing batch (connection, key and session kept),
//     next to the bare command in a session opened by hand: the batch's own
//     overhead, which should stay within 1.3x. The ratios are printed after
//     the table (medians with --benchmark_repetitions);
//   - unlock-to-first-reveal with a 30 s reuse window: begin a session, then
//     open one 64-byte value (which reuses that session), with an instant
//     presence double and, when a polkit rig can run here (root, no system
//     bus), with the real polkitd answering for root.
// Run with --benchmark_repetitions to get medians.

#include "crypto/HPKEEnvelope.h"
#include "crypto/P256PrivateKey.h"
#include "custody/PolkitPresencePrompt.h"
#include "custody/TpmConnection.h"
#include "custody/TpmKey.h"
#include "custody/TpmSealer.h"
#include "support/PolkitRig.h"
#include "support/RecordingReporter.h"
#include "support/Swtpm.h"
#include "support/TemporaryDirectory.h"

#include <benchmark/benchmark.h>

#include <tss2/tss2_mu.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace quillvane {
namespace {

using testing::PolkitRig;
using testing::Swtpm;
using testing::TemporaryDirectory;

// One swtpm and one key for the whole run.
struct Fixture
{
    TemporaryDirectory dir {"quillvane-bench"};
    Swtpm tpm {dir.path() / "tpm"};
    std::vector<std::uint8_t> blob = TpmKey::create(tpm.device());
    std::shared_ptr<TpmKey> key = std::make_shared<TpmKey>(tpm.device(), blob);
    P256PrivateKey ephemeral = P256PrivateKey::generate();

    static Fixture& instance()
    {
        static Fixture fixture;
        return fixture;
    }
};

class InstantPresence final : public PresencePrompt
{
public:
    PresenceResult authenticate(const std::string&, PresenceCancellation&) override
    {
        return PresenceResult::success();
    }
};

void BM_TpmEcdhZGenSaltedEncrypted(benchmark::State& state)
{
    auto& f = Fixture::instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.key->sharedSecretX(f.ephemeral.publicKey()));
}
BENCHMARK(BM_TpmEcdhZGenSaltedEncrypted)->Unit(benchmark::kMillisecond);

void BM_TpmEcdhZGenInBatch(benchmark::State& state)
{
    auto& f = Fixture::instance();
    const SealingBatch batch = f.key->beginBatch();
    f.key->sharedSecretX(f.ephemeral.publicKey()); // opens what the batch keeps
    for (auto _ : state)
        benchmark::DoNotOptimize(f.key->sharedSecretX(f.ephemeral.publicKey()));
}
BENCHMARK(BM_TpmEcdhZGenInBatch)->Unit(benchmark::kMillisecond);

// The vault key loaded under its storage root over a connection of its own,
// built here with ESAPI directly, for the comparisons below.
struct LoadedKey
{
    explicit LoadedKey(const Fixture& f)
        : connection(f.tpm.device())
        , root(createRoot())
        , key(loadKey(f.blob))
    {
        const auto& peer = f.ephemeral.publicKey().uncompressed();
        peerPoint.point.x.size = peerPoint.point.y.size = 32;
        std::memcpy(peerPoint.point.x.buffer, peer.data() + 1, 32);
        std::memcpy(peerPoint.point.y.buffer, peer.data() + 33, 32);
    }

    TransientHandle createRoot()
    {
        TPM2B_PUBLIC srk {};
        srk.publicArea.type = TPM2_ALG_ECC;
        srk.publicArea.nameAlg = TPM2_ALG_SHA256;
        srk.publicArea.objectAttributes = TPMA_OBJECT_FIXEDTPM | TPMA_OBJECT_FIXEDPARENT
            | TPMA_OBJECT_SENSITIVEDATAORIGIN | TPMA_OBJECT_USERWITHAUTH | TPMA_OBJECT_NODA
            | TPMA_OBJECT_RESTRICTED | TPMA_OBJECT_DECRYPT;
        srk.publicArea.parameters.eccDetail.symmetric = {TPM2_ALG_AES, {.aes = 128}, {.aes = TPM2_ALG_CFB}};
        srk.publicArea.parameters.eccDetail.scheme.scheme = TPM2_ALG_NULL;
        srk.publicArea.parameters.eccDetail.curveID = TPM2_ECC_NIST_P256;
        srk.publicArea.parameters.eccDetail.kdf.scheme = TPM2_ALG_NULL;
        srk.publicArea.unique.ecc.x.size = 32;
        srk.publicArea.unique.ecc.y.size = 32;
        const TPM2B_SENSITIVE_CREATE sensitive {};
        const TPM2B_DATA outside {};
        const TPML_PCR_SELECTION pcrs {};
        ESYS_TR handle = ESYS_TR_NONE;
        TpmConnection::check(Esys_CreatePrimary(connection.esys(), ESYS_TR_RH_OWNER, ESYS_TR_PASSWORD, ESYS_TR_NONE,
                                                ESYS_TR_NONE, &sensitive, &srk, &outside, &pcrs, &handle, nullptr,
                                                nullptr, nullptr, nullptr),
                             "create primary");
        return TransientHandle(connection.esys(), handle);
    }

    TransientHandle loadKey(const std::vector<std::uint8_t>& blob)
    {
        TPM2B_PUBLIC pub {};
        TPM2B_PRIVATE priv {};
        size_t offset = 0;
        Tss2_MU_TPM2B_PUBLIC_Unmarshal(blob.data(), blob.size(), &offset, &pub);
        Tss2_MU_TPM2B_PRIVATE_Unmarshal(blob.data(), blob.size(), &offset, &priv);
        ESYS_TR handle = ESYS_TR_NONE;
        TpmConnection::check(Esys_Load(connection.esys(), root.get(), ESYS_TR_PASSWORD, ESYS_TR_NONE, ESYS_TR_NONE,
                                       &priv, &pub, &handle),
                             "load");
        return TransientHandle(connection.esys(), handle);
    }

    void zgen(ESYS_TR session)
    {
        TPM2B_ECC_POINT* out = nullptr;
        TpmConnection::check(Esys_ECDH_ZGen(connection.esys(), key.get(), session, ESYS_TR_NONE, ESYS_TR_NONE,
                                            &peerPoint, &out),
                             "zgen");
        Esys_Free(out);
    }

    TpmConnection connection;
    TransientHandle root;
    TransientHandle key;
    TPM2B_ECC_POINT peerPoint {};
};

// The per-operation command sequence with a password session: no salt, no
// parameter encryption. Only for comparison; the product never does this.
void BM_TpmEcdhZGenPlainPassword(benchmark::State& state)
{
    auto& f = Fixture::instance();
    for (auto _ : state)
        LoadedKey(f).zgen(ESYS_TR_PASSWORD);
}
BENCHMARK(BM_TpmEcdhZGenPlainPassword)->Unit(benchmark::kMillisecond);

// The bound for a batch: ECDH_ZGen alone, in a salted, response-encrypted
// session opened once, as the batch's own.
void BM_TpmEcdhZGenBareInOpenSession(benchmark::State& state)
{
    auto& f = Fixture::instance();
    LoadedKey loaded(f);
    const TPMT_SYM_DEF symmetric {TPM2_ALG_AES, {.aes = 128}, {.aes = TPM2_ALG_CFB}};
    ESYS_TR sessionHandle = ESYS_TR_NONE;
    TpmConnection::check(Esys_StartAuthSession(loaded.connection.esys(), loaded.root.get(), ESYS_TR_NONE,
                                               ESYS_TR_NONE, ESYS_TR_NONE, ESYS_TR_NONE, nullptr, TPM2_SE_HMAC,
                                               &symmetric, TPM2_ALG_SHA256, &sessionHandle),
                         "start session");
    const TransientHandle session(loaded.connection.esys(), sessionHandle);
    Esys_TRSess_SetAttributes(loaded.connection.esys(), session.get(),
                              TPMA_SESSION_ENCRYPT | TPMA_SESSION_CONTINUESESSION, 0xff);
    for (auto _ : state)
        loaded.zgen(session.get());
}
BENCHMARK(BM_TpmEcdhZGenBareInOpenSession)->Unit(benchmark::kMillisecond);

void unlockToFirstReveal(benchmark::State& state, std::shared_ptr<PresencePrompt> presence)
{
    auto& f = Fixture::instance();
    TpmSealer sealer(f.key, f.blob, {30, "unlock your vault"}, std::move(presence), systemClock());
    const auto info = HPKEEnvelope::info("7C0B5E2A-1D3F-4B6C-8A9E-0F1E2D3C4B5A");
    const std::vector<std::uint8_t> value(64, 0x5A);
    const auto sealed = sealer.seal(value, info);
    for (auto _ : state) {
        sealer.endAuthenticationSession();
        sealer.beginAuthenticationSession();
        benchmark::DoNotOptimize(sealer.open(sealed, info));
    }
}

void BM_UnlockToFirstRevealInstantPresence(benchmark::State& state)
{
    unlockToFirstReveal(state, std::make_shared<InstantPresence>());
}
BENCHMARK(BM_UnlockToFirstRevealInstantPresence)->Unit(benchmark::kMillisecond);

void BM_UnlockToFirstRevealPolkitAsRoot(benchmark::State& state)
{
    if (const auto why = PolkitRig::whyUnavailable()) {
        state.SkipWithError(("no polkit rig: " + *why).c_str());
        return;
    }
    TemporaryDirectory dir {"quillvane-bench-polkit"};
    PolkitRig rig(dir.path(), QUILLVANE_POLKIT_ACTION_FILE);
    unlockToFirstReveal(state, std::make_shared<PolkitPresencePrompt>());
}
BENCHMARK(BM_UnlockToFirstRevealPolkitAsRoot)->Unit(benchmark::kMillisecond);

// Wall time, the median with --benchmark_repetitions.
void printRatio(const bench::RecordingReporter& reporter, const char* what, const char* part, const char* whole)
{
    const auto a = reporter.times.find(part);
    const auto b = reporter.times.find(whole);
    if (a != reporter.times.end() && b != reporter.times.end() && b->second > 0)
        std::printf("  %-44s %6.2f\n", what, a->second / b->second);
}

} // namespace
} // namespace quillvane

int main(int argc, char** argv)
{
    using namespace quillvane;
    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nECDH per value, ratios of wall times in this run:\n");
    printRatio(reporter, "in a batch / bare in an open session (<= 1.3)", "BM_TpmEcdhZGenInBatch",
               "BM_TpmEcdhZGenBareInOpenSession");
    printRatio(reporter, "in a batch / one connection per operation", "BM_TpmEcdhZGenInBatch",
               "BM_TpmEcdhZGenSaltedEncrypted");
    printRatio(reporter, "per operation / bare in an open session", "BM_TpmEcdhZGenSaltedEncrypted",
               "BM_TpmEcdhZGenBareInOpenSession");
    return 0;
}
