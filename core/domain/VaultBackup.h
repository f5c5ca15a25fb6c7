#pragma once

#include "domain/BackupPayload.h"
#include "domain/CancellationFlag.h"

#include <cstdint>
#include <functional>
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

// How a caller follows and stops a whole-vault export or import; both are
// optional.
struct BackupControl
{
    // Called on the working thread with the number of values opened
    // (export) or sealed (import) so far and their total: once before the
    // first value, then after each one. Should return quickly; what it
    // throws fails the operation.
    std::function<void(std::int64_t done, std::int64_t total)> progress;
    // Polled before the work starts, before each value and before the last
    // step (the export's encryption, the import's write); once set, the
    // operation stops with BackupCancelled. Must outlive the call.
    const CancellationFlag* cancellation = nullptr;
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

    // The encrypted backup file of the whole vault. One authentication and
    // one sealing batch for all values; the plaintext JSON lives only in
    // wiping memory. Every failure is a BackupExportError around the
    // original: BackupError::passphraseTooShort before anything is asked,
    // the sealer's and the database's errors, BackupCancelled. A failed or
    // cancelled export produces nothing.
    static std::vector<std::uint8_t> exportBackup(SecretVault& vault, std::string_view passphrase,
                                                  const BackupControl& control = {});

    // Writes a backup file into the vault. All or nothing: every failure is
    // a BackupImportError around the original (BackupError for a wrong
    // passphrase or damaged file, BackupPayloadError for contents that do
    // not decode, the sealer's and the database's errors, BackupCancelled)
    // and leaves the vault as it was.
    static ImportSummary importBackup(std::span<const std::uint8_t> file, std::string_view passphrase,
                                      BackupMode mode, SecretVault& vault, const BackupControl& control = {});

    // The steps beneath, which let errors pass unwrapped.
    // Every project and item with its tags and opened values, items by title.
    static BackupPayload snapshot(SecretVault& vault, const BackupControl& control = {});
    // Refuses what BackupPayload::validate() refuses, seals every value,
    // then writes everything in one transaction.
    static ImportSummary restore(const BackupPayload& payload, BackupMode mode, SecretVault& vault,
                                 const BackupControl& control = {});
};

} // namespace quillvane
