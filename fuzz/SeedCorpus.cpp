// Writes the seed corpora of the fuzz targets, each made by the project's own
// writers (and a few hand-written texts of the forms the readers tolerate):
//   fuzz_seed_corpus fuzz/corpus
// Files are named seed-*; regression inputs (regression-*) are left alone.
// Every seed is deterministic, so running it again changes nothing.

#include "FuzzCheck.h"
#include "FuzzMaterial.h"
#include "PayloadMaterial.h"

#include "crypto/BackupCrypto.h"
#include "data/AppDatabase.h"
#include "data/SettingsRepository.h"
#include "domain/DotEnvFile.h"
#include "domain/RecoveryCodes.h"
#include "models/SecretBlob.h"
#include "services/HotKey.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace quillvane;
using namespace quillvane::fuzz;

namespace {

std::filesystem::path root;

void write(const std::string& target, const std::string& name, std::span<const std::uint8_t> bytes)
{
    const auto dir = root / target;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / ("seed-" + name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void write(const std::string& target, const std::string& name, std::string_view text)
{
    write(target, name, asBytes(text));
}

void write(const std::string& target, const std::string& name, const SecretBytes& bytes)
{
    write(target, name, bytes.view());
}

std::vector<DotEnvFile::Entry> entries(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs)
{
    std::vector<DotEnvFile::Entry> out;
    for (const auto& [key, value] : pairs)
        out.push_back({std::string(key), SecretBytes::fromText(value)});
    return out;
}

std::vector<RecoveryCodes::Code> codes(std::initializer_list<std::pair<std::string_view, bool>> list)
{
    std::vector<RecoveryCodes::Code> out;
    for (const auto& [value, used] : list)
        out.push_back({SecretBytes::fromText(value), used});
    return out;
}

void dotEnv()
{
    write("dotenv", "plain", DotEnvFile::serialize(entries({{"API_URL", "https://example.com/v1#frag"},
                                                            {"TOKEN", "abc123"}, {"EMPTY", ""}})));
    write("dotenv", "quoted",
          DotEnvFile::serialize(entries({{"MULTI", "line one\nline two\r\n"},
                                         {"QUOTE", "say \"hi\" \\ there"},
                                         {"COMMENTISH", "value # not a comment"},
                                         {"SPACED", "  padded  "},
                                         {"SINGLE", "'starts with a quote"},
                                         {"UNICODE_\xc3\x9c", "m\xe1\xba\xadt kh\xe1\xba\xa9u \xf0\x9f\x94\x91"}})));
    // The forms people write by hand that the reader also takes.
    write("dotenv", "handwritten",
          std::string_view("\xEF\xBB\xBF# comment\nexport  API_KEY = abc # trailing\nLITERAL='a \"b\" #c'\n"
                           "ESC=\"tab\\tnew\\nline\\u00e9\"\nOPEN=\"spans\nlines\" # after\n1BAD=x\nno equals\n"));
}

void recoveryCodes()
{
    write("recovery_codes", "canonical",
          RecoveryCodes::serialize(codes({{"8d3f-91ab", false}, {"12345678", true}, {"abcd 1234 ef56", false},
                                          {"ABCD-EFGH", false}, {"0000-1111", true}})));
    write("recovery_codes", "provider",
          std::string_view("Recovery codes for me@example.com:\n\n1. abcd-1234\n2) efgh-5678 (used)\n"
                           "- [x] ijkl-9012\n\xe2\x98\x90 mnop-3456\n~~qrst-7890~~\nuvwx-1234\tyzab-5678\n"
                           "cdef-9012    ghij-3456\n# a comment\n\xe2\x80\xa2 klmn-7890 (\xc4\x90\xc3\x83 D\xc3\x99NG)\n"));
}

void secretDetector()
{
    write("secret_detector", "pem",
          std::string_view("-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n"
                           "-----END OPENSSH PRIVATE KEY-----\n"));
    write("secret_detector", "env", DotEnvFile::serialize(entries({{"KEY", "1"}, {"OTHER", "two words"}})));
    write("secret_detector", "codes",
          RecoveryCodes::serialize(codes({{"aaaa-1111", false}, {"bbbb-2222", false}, {"cccc-3333", true},
                                          {"dddd-4444", false}})));
    write("secret_detector", "api-key", std::string_view("  sk_test_4eC39HqLyjWDarjtT1zdp7dc\n"));
    write("secret_detector", "api-key-2", std::string_view("github_pat_11ABCDEFG0123456789_abcdef"));
}

std::vector<std::uint8_t> backupFile(const SecretBytes& payload, std::int64_t iterations, std::uint8_t fill)
{
    const BackupCrypto::Header header{std::string(BackupCrypto::format), BackupCrypto::version,
                                      std::string(BackupCrypto::kdf), iterations,
                                      std::vector<std::uint8_t>(BackupCrypto::saltLength, fill), march2024(20), 2};
    std::array<std::uint8_t, BackupCrypto::nonceLength> nonce{};
    nonce.fill(fill);
    return BackupCrypto::encrypt(payload, backupPassphrase, header, nonce);
}

BackupPayload changedPayload()
{
    BackupPayload payload = baselinePayload();
    // The API key edited later than the baseline's copy, rotated to its
    // full history; the login older than it; a new .env set; a project
    // named like a local one but for its case.
    auto& api = payload.items[0];
    api.item.updatedAt = march2024(15);
    api.secrets.clear();
    for (std::int64_t slot = 0; slot <= SecretBlob::historyLimit; ++slot)
        api.secrets.push_back(payloadSecret("key", slot, "sk_live_" + std::to_string(9 - slot), int(15 - slot)));
    payload.items[1].item.updatedAt = march2024(2);
    payload.projects.push_back({"9A1C0F3E-0000-4000-8000-00000000000C", "BACKEND", 2, "red"});

    BackupPayload::Item env;
    env.item.id = "1D5E7C2A-0000-4000-8000-000000000003";
    env.item.kind = SecretKind::envSet;
    env.item.title = "Web env";
    env.item.environment = DeploymentEnvironment::staging;
    env.item.createdAt = march2024(6);
    env.item.updatedAt = march2024(6);
    env.item.lastUsedAt = march2024(7);
    env.projectName = "frontend";
    env.tags = {" web ", "Prod", "prod"};
    env.secrets.push_back(payloadSecret("env.API_URL", 0, "https://staging.example.com", 6));
    env.secrets.push_back(payloadSecret("env.TOKEN", 0, "tok=\"quoted\"\n", 6));
    payload.items.push_back(std::move(env));
    return payload;
}

void backups()
{
    const SecretBytes baseline = baselinePayload().encode();
    write("backup_payload", "baseline", baseline);
    write("backup_payload", "changed", changedPayload().encode());
    write("backup_payload", "empty", BackupPayload{}.encode());

    write("backup_file", "baseline", backupFile(baseline, seedIterations, 7));
    write("backup_file", "empty-payload", backupFile(SecretBytes(), seedIterations, 9));
    // Only its header is read: the round count is the writer's own.
    write("backup_file", "full-rounds",
          backupFile(SecretBytes::fromText("{}"), std::int64_t(BackupCrypto::iterations), 1));
}

void sealedValues()
{
    for (const GenuineSealedValue& value : genuineSealedValues())
        write("sealed_value", value.blobId.substr(0, 8), frameSealedValue(value.blobId, value.sealed));
}

void hotKeys()
{
    const AppDatabase database = AppDatabase::inMemory();
    SettingsRepository settings(database.dbQueue());
    const auto saved = [&](const HotKey& key, const std::string& name) {
        key.save(settings);
        write("hotkey_settings", name,
              frameHotKeyTexts({settings.get(std::string(HotKey::keyCodeKey)),
                                settings.get(std::string(HotKey::modifiersKey))}));
    };
    saved(HotKey::defaultHotKey(), "default");
    saved(HotKey{122, HotKey::shiftMask | HotKey::controlMask}, "f1");
    saved(HotKey{4294967295u, 4294967295u}, "largest");
    write("hotkey_settings", "absent", frameHotKeyTexts({}));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    root = argv[1];
    dotEnv();
    recoveryCodes();
    secretDetector();
    backups();
    sealedValues();
    hotKeys();
    return 0;
}
