#pragma once

#include "custody/KeychainStoring.h"
#include "custody/TpmDevice.h"
#include "custody/TpmSealer.h"
#include "data/AppDatabase.h"
#include "domain/SecretVault.h"

#include <QString>

#include <memory>
#include <optional>

namespace quillvane {

// The composition root: owns every long-lived service for the life of the
// process. main() creates exactly one and passes it down; there is no global
// instance. Construction never fails half-way: when the vault cannot be
// opened, the first failure is recorded in startupFailure() and a substitute
// is put in place, and the launch step shows the failure and quits.
class AppServices
{
public:
    struct Config
    {
        // Where the vault database lives (AppDatabaseLocation::productionPath()
        // in the application, a temporary directory in tests).
        QString databasePath;
        // The TPM that holds the vault key: TpmDevice::fromEnvironment() in
        // the application, a private swtpm in tests.
        TpmDevice tpmDevice;
        // Where the key's blob is kept: the Secret Service in the
        // application. Must not be null.
        std::shared_ptr<KeychainStoring> keychain;
    };

    explicit AppServices(const Config& config);

    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // The open database: the file at the configured path, or an in-memory
    // one after a failure (which the launch never lets anything write to).
    AppDatabase& database() { return m_database; }
    const AppDatabase& database() const { return m_database; }

    // All sealed-secret operations. It owns the sealer.
    SecretVault& vault() { return m_vault; }

    // The TPM sealer the vault uses, kept for the authentication-reuse
    // preference; null when a startup failure put a substitute in place.
    TpmSealer* tpmSealer() const { return m_tpmSealer.get(); }

    // True when the vault key is held by a software TPM (the try-out
    // profile), decided from the device actually in use.
    bool runsOnSoftwareTpm() const;

    // Why opening the vault failed; absent when it succeeded.
    const std::optional<QString>& startupFailure() const { return m_startupFailure; }

private:
    struct OpenedVault
    {
        AppDatabase database;
        std::shared_ptr<SecretSealing> sealer;
        std::shared_ptr<TpmSealer> tpmSealer;
        std::optional<QString> failure;
    };
    // The database first, then the key; the first failure found is the one
    // reported.
    static OpenedVault openVault(const Config& config);

    AppServices(const Config& config, OpenedVault opened);

    // Declaration order is construction order: the database comes first,
    // the services that use it are added after it.
    std::optional<QString> m_startupFailure;
    AppDatabase m_database;
    TpmDevice m_tpmDevice;
    std::shared_ptr<TpmSealer> m_tpmSealer;
    SecretVault m_vault;
};

} // namespace quillvane
