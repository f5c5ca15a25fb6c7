// Backup export and import of a 1,000-item vault file (mixed kinds, 2-3
// secret fields each) with the software sealer, and where the time goes:
//   Export, MergeImport, ReplaceImport  the whole operations
//   DeriveKey                           one PBKDF2 (600,000 rounds); each whole operation has one
//   OpenAll, SealAll                    the sealer's work on every value
//   SnapshotDatabase, Restore*Database  the same operations with a sealer that does no
//                                       cryptography: database reads and writes plus bookkeeping
//   EncodeJson, DecodeJson              the payload's JSON
// A summary of the shares is printed after the table.

#include "crypto/BackupCrypto.h"
#include "crypto/HPKEEnvelope.h"
#include "crypto/P256PrivateKey.h"
#include "crypto/SoftwareSealer.h"
#include "data/AppDatabase.h"
#include "data/ItemRepository.h"
#include "domain/SecretVault.h"
#include "domain/VaultBackup.h"
#include "models/Identifier.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace quillvane;

namespace {

constexpr int itemCount = 1'000;
const std::string passphrase = "benchmark passphrase 2024";

// Seals and opens without cryptography, so the remaining time is the
// database's and the bookkeeping's.
class NullSealer final : public SecretSealing
{
public:
    SealedSecret seal(std::span<const std::uint8_t> plaintext, std::span<const std::uint8_t>) override
    {
        return {std::vector<std::uint8_t>(65, 4), std::vector<std::uint8_t>(plaintext.size() + 16, 0)};
    }
    SecretBytes open(const SealedSecret& sealed, std::span<const std::uint8_t>) override
    {
        return SecretBytes::zeroed(sealed.ciphertext.size() - 16);
    }
    void beginAuthenticationSession() override {}
    void endAuthenticationSession() noexcept override {}
};

class TemporaryVaultFile
{
public:
    TemporaryVaultFile()
        : m_directory(std::filesystem::temp_directory_path() / ("quillvane-bench-" + newIdentifier()))
    {
        std::filesystem::create_directories(m_directory);
    }
    ~TemporaryVaultFile() { std::filesystem::remove_all(m_directory); }
    AppDatabase open(const std::string& name) const { return AppDatabase::open((m_directory / name).string()); }

private:
    std::filesystem::path m_directory;
};

SecretFields valuesFor(SecretKind kind, int n)
{
    const std::string tag = std::to_string(n);
    SecretFields values;
    const auto put = [&](const std::string& field, const std::string& value) {
        values.emplace(field, SecretBytes::fromText(value));
    };
    switch (kind) {
    case SecretKind::apiKey:
        put("key", "sk_live_51H8xGhKZ0abcdefghijklmnopqrstuvwxyz" + tag);
        put("notes", "Rotate every quarter; owner is the payments team. " + tag);
        break;
    case SecretKind::login:
        put("password", "correct-horse-battery-" + tag);
        put("notes", "Shared with the on-call rota.");
        break;
    case SecretKind::sshKey:
        put("privateKey", "-----BEGIN OPENSSH PRIVATE KEY-----\n" + std::string(380, 'k') + tag
                              + "\n-----END OPENSSH PRIVATE KEY-----\n");
        put("passphrase", "ssh-pass-" + tag);
        put("notes", "Deploy key.");
        break;
    case SecretKind::envSet:
        put("env.DATABASE_URL", "postgres://app:secret" + tag + "@db.internal:5432/app");
        put("env.API_TOKEN", "tok_" + std::string(32, 'a') + tag);
        put("env.REDIS_URL", "redis://cache.internal:6379/0");
        break;
    case SecretKind::secureNote:
        put("body", std::string(200, 'n') + tag);
        put("notes", "Keep.");
        break;
    case SecretKind::recoveryCodes:
        put("codes", "1111-2222\n3333-4444\n5555-6666\n7777-8888\n9999-0000\n" + tag);
        put("notes", "Printed copy in the safe.");
        break;
    }
    return values;
}

// The 1,000-item source vault and its export, built once.
struct Fixture
{
    TemporaryVaultFile files;
    AppDatabase database = files.open("source.db");
    std::shared_ptr<SoftwareSealer> sealer = std::make_shared<SoftwareSealer>(P256PrivateKey::generate());
    SecretVault vault{database, sealer};
    std::vector<std::uint8_t> exported;
    BackupPayload payload;
    SecretBytes json;
    std::size_t valueCount = 0;

    Fixture()
    {
        const Timestamp created = systemNow();
        for (int n = 0; n < itemCount; ++n) {
            SecretItem item;
            item.id = newIdentifier();
            item.kind = allSecretKinds[std::size_t(n) % allSecretKinds.size()];
            item.title = "Item " + std::to_string(n);
            item.service = "service-" + std::to_string(n % 37);
            item.createdAt = created;
            item.updatedAt = created;
            SecretFields values = valuesFor(item.kind, n);
            valueCount += values.size();
            vault.create(item, {"tag-" + std::to_string(n % 11), "shared"}, values);
        }
        exported = VaultBackup::exportBackup(vault, passphrase);
        payload = VaultBackup::snapshot(vault);
        json = payload.encode();
    }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

void Export(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(VaultBackup::exportBackup(f.vault, passphrase));
    state.counters["values"] = double(f.valueCount);
}

void MergeImport(benchmark::State& state)
{
    Fixture& f = fixture(); // merging the vault's own export: everything sealed, every item kept
    for (auto _ : state)
        benchmark::DoNotOptimize(VaultBackup::importBackup(f.exported, passphrase, BackupMode::merge, f.vault));
}

void ReplaceImport(benchmark::State& state)
{
    Fixture& f = fixture();
    const AppDatabase target = f.files.open("replace.db");
    SecretVault vault(target, std::make_shared<SoftwareSealer>(P256PrivateKey::generate()));
    for (auto _ : state)
        benchmark::DoNotOptimize(VaultBackup::importBackup(f.exported, passphrase, BackupMode::replace, vault));
}

void DeriveKey(benchmark::State& state)
{
    const std::array<std::uint8_t, 32> salt{};
    for (auto _ : state)
        benchmark::DoNotOptimize(BackupCrypto::deriveKey(passphrase, salt, BackupCrypto::iterations));
}

void OpenAll(benchmark::State& state)
{
    Fixture& f = fixture();
    std::vector<SecretBlob> blobs;
    for (const auto& entry : f.payload.items) {
        const auto rows = ItemRepository(f.database.dbQueue()).blobs(entry.item.id);
        blobs.insert(blobs.end(), rows.begin(), rows.end());
    }
    for (auto _ : state)
        for (const SecretBlob& blob : blobs)
            benchmark::DoNotOptimize(f.vault.openBlob(blob));
}

void SealAll(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        for (const auto& entry : f.payload.items)
            for (const auto& secret : entry.secrets)
                benchmark::DoNotOptimize(
                    f.vault.sealBlob(entry.item.id, secret.field, secret.slot, secret.value.view(), secret.createdAt));
}

void SnapshotDatabase(benchmark::State& state)
{
    Fixture& f = fixture();
    SecretVault vault(f.database, std::make_shared<NullSealer>());
    for (auto _ : state)
        benchmark::DoNotOptimize(VaultBackup::snapshot(vault));
}

void RestoreMergeDatabase(benchmark::State& state)
{
    Fixture& f = fixture();
    SecretVault vault(f.database, std::make_shared<NullSealer>());
    for (auto _ : state)
        benchmark::DoNotOptimize(VaultBackup::restore(f.payload, BackupMode::merge, vault));
}

void RestoreReplaceDatabase(benchmark::State& state)
{
    Fixture& f = fixture();
    const AppDatabase target = f.files.open("replace-null.db");
    SecretVault vault(target, std::make_shared<NullSealer>());
    for (auto _ : state)
        benchmark::DoNotOptimize(VaultBackup::restore(f.payload, BackupMode::replace, vault));
}

void EncodeJson(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.payload.encode());
    state.counters["bytes"] = double(f.json.count());
}

void DecodeJson(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(BackupPayload::decode(f.json.view()));
}

// Mean wall time per benchmark, for the summary.
class Summary : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                m_ms[run.run_name.function_name] = run.GetAdjustedRealTime() * 1e3
                    / double(benchmark::GetTimeUnitMultiplier(run.time_unit));
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto ms = [&](const char* name) { return m_ms.count(name) ? m_ms.at(name) : 0.0; };
        const double kdf = ms("DeriveKey");
        const auto share = [&](const char* what, double part, double whole) {
            std::printf("  %-28s %8.1f ms  %5.1f%%\n", what, part, whole > 0 ? 100 * part / whole : 0.0);
        };
        const double exportTotal = ms("Export");
        std::printf("\nExport of %d items: %.1f ms, %.1f ms without the key derivation\n", itemCount, exportTotal,
                    exportTotal - kdf);
        share("key derivation", kdf, exportTotal);
        share("opening every value", ms("OpenAll"), exportTotal);
        share("database and bookkeeping", ms("SnapshotDatabase"), exportTotal);
        share("JSON encoding", ms("EncodeJson"), exportTotal);
        for (const char* mode : {"Merge", "Replace"}) {
            const double total = ms(mode == std::string("Merge") ? "MergeImport" : "ReplaceImport");
            std::printf("%s import of %d items: %.1f ms, %.1f ms without the key derivation\n", mode, itemCount,
                        total, total - kdf);
            share("key derivation", kdf, total);
            share("sealing every value", ms("SealAll"), total);
            share("database and bookkeeping",
                  ms(mode == std::string("Merge") ? "RestoreMergeDatabase" : "RestoreReplaceDatabase"), total);
            share("JSON decoding", ms("DecodeJson"), total);
        }
    }

private:
    std::map<std::string, double> m_ms;
};

} // namespace

BENCHMARK(Export)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(MergeImport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReplaceImport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DeriveKey)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenAll)->Unit(benchmark::kMillisecond);
BENCHMARK(SealAll)->Unit(benchmark::kMillisecond);
BENCHMARK(SnapshotDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(RestoreMergeDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(RestoreReplaceDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeJson)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeJson)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Summary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
