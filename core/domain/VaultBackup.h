#pragma once

#include "domain/BackupPayload.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quillvane {

class SecretVault;

enum class BackupMode {
    merge,   // per item, the copy changed last wins (ties keep the local one)
    replace, // the vault is rebuilt from the backup alone
};

struct ImportSummary
{
    std::int64_t imported = 0; // items written
    std::int64_t skipped = 0;  // backup items not written: the local copy was kept

    bool operator==(const ImportSummary&) const = default;
};

// Whole-vault backups: every sealed value is opened on export and sealed
// afresh to this machine's key (under new blob ids) on import, so a file
// can move a vault to another machine with nothing but the passphrase.
// Synchronous; meant for a worker thread (two slow key derivations, one
// seal or open per value).
class VaultBackup final
{
public:
    VaultBackup() = delete;

    // The encrypted backup file of the whole vault. One authentication for
    // all values; the plaintext JSON lives only in wiping memory. Throws
    // BackupError::passphraseTooShort before asking anything, the sealer's
    // and the database's errors otherwise.
    static std::vector<std::uint8_t> exportBackup(SecretVault& vault, std::string_view passphrase);

    // Writes a backup file into the vault. All or nothing: a wrong
    // passphrase or damaged file (BackupError), contents that do not decode
    // (BackupPayloadError), a sealing or database error leave the vault as
    // it was.
    static ImportSummary importBackup(std::span<const std::uint8_t> file, std::string_view passphrase,
                                      BackupMode mode, SecretVault& vault);

    // Every project and item with its tags and opened values, items by title.
    static BackupPayload snapshot(SecretVault& vault);
    // Seals every value first, then writes everything in one transaction.
    static ImportSummary restore(const BackupPayload& payload, BackupMode mode, SecretVault& vault);
};

} // namespace quillvane
