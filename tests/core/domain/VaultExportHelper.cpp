// Test helper for tests/tools/vault_export_check.py: fills a vault with
// something of everything, exports it, and writes what the file must carry
// so an independent reader of the format can check it.
//   vault_export_helper OUT_FILE PASSPHRASE EXPECTED_JSON

#include "VaultTestSupport.h"
#include "crypto/Base64.h"
#include "domain/VaultBackup.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <exception>
#include <fstream>

using namespace quillvane;
using namespace quillvane::testing_support;

namespace {

void writeFile(const char* path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error(std::string("cannot write ") + path);
}

// Every item with its tags, project name and every slot's value (Base64).
nlohmann::json expectations(SecretVault& vault)
{
    nlohmann::json items = nlohmann::json::array();
    for (const auto& [id, view] : viewOf(vault).items) {
        nlohmann::json item{{"id", id}, {"title", view.item.title}, {"trashed", bool(view.item.deletedAt)},
                            {"tags", view.tags}};
        if (view.item.projectId)
            item["projectName"] = *view.item.projectId; // the view holds the name
        nlohmann::json secrets = nlohmann::json::array();
        for (const auto& value : view.values) {
            const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(value.plaintext.data()),
                                         value.plaintext.size());
            secrets.push_back({{"field", value.field}, {"slot", value.slot}, {"value", base64Encode(bytes)}});
        }
        item["secrets"] = std::move(secrets);
        items.push_back(std::move(item));
    }
    return {{"items", std::move(items)}};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUT_FILE PASSPHRASE EXPECTED_JSON\n", argv[0]);
        return 2;
    }
    try {
        VaultFixture fixture;
        populate(fixture.vault, fixture.clock);
        const auto file = VaultBackup::exportBackup(fixture.vault, argv[2]);
        writeFile(argv[1], std::string(file.begin(), file.end()));
        writeFile(argv[3], expectations(fixture.vault).dump(2));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vault_export_helper: %s\n", error.what());
        return 1;
    }
}
