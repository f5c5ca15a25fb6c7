#include "shell/AppServices.h"

#include "shell/SoftwareTpm.h"
#include "shell/VaultSealerChoice.h"

#include <QFile>

#include <exception>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace quillvane {

namespace {

// A new vault file is private to the user from its first byte, whatever the
// umask; SQLite gives its journal file the same mode. An existing file is
// left as it is, and any error is left for the open to report.
void createPrivateFileIfMissing(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    }
}

struct OpenedDatabase
{
    AppDatabase database;
    std::optional<QString> failure;
};

OpenedDatabase openDatabase(const QString& path)
{
    try {
        createPrivateFileIfMissing(path);
        return {AppDatabase::open(QFile::encodeName(path).toStdString()), std::nullopt};
    } catch (const std::exception& error) {
        // Not translated: the alert shows it as the system's own report.
        QString failure = QStringLiteral("Can't open the vault database at %1: %2")
                              .arg(path, QString::fromUtf8(error.what()));
        // If even an in-memory database cannot be made, nothing can run:
        // that exception reaches main().
        return {AppDatabase::inMemory(), std::move(failure)};
    }
}

} // namespace

AppServices::AppServices(const Config& config)
    : AppServices(config, openVault(config))
{
}

AppServices::AppServices(const Config& config, OpenedVault opened)
    : m_startupFailure(std::move(opened.failure))
    , m_database(opened.database)
    , m_tpmDevice(config.tpmDevice)
    , m_tpmSealer(std::move(opened.tpmSealer))
    , m_vault(opened.database, std::move(opened.sealer))
{
}

AppServices::OpenedVault AppServices::openVault(const Config& config)
{
    if (!config.keychain) {
        throw std::logic_error("AppServices needs a keychain to keep the vault key's blob in.");
    }
    OpenedDatabase opened = openDatabase(config.databasePath);
    VaultSealerChoice key = VaultSealerChoice::forDevice(config.tpmDevice, *config.keychain);
    OpenedVault vault{std::move(opened.database), std::move(key.sealer), std::move(key.tpmSealer),
                      std::move(opened.failure)};
    // A database failure takes precedence over a key failure.
    if (!vault.failure) {
        vault.failure = std::move(key.failure);
    }
    return vault;
}

bool AppServices::runsOnSoftwareTpm() const
{
    return m_tpmSealer && isSoftwareTpm(m_tpmDevice);
}

} // namespace quillvane
