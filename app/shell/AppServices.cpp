#include "shell/AppServices.h"

#include "platform/DesktopNotifications.h"
#include "platform/FileDialogs.h"
#include "platform/GlobalShortcut.h"
#include "platform/IdleTimeSource.h"
#include "platform/SessionEvents.h"
#include "platform/SystemClipboard.h"
#include "shell/SoftwareTpm.h"
#include "shell/VaultSealerChoice.h"
#include "ui/QuickSearchPanel.h"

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
    , m_items(m_database.dbQueue())
    , m_projects(m_database.dbQueue())
    , m_tags(m_database.dbQueue())
    , m_settings(m_database.dbQueue())
    , m_platform(config.platform ? config.platform() : PlatformFacilities::forThisDesktop())
    , m_preferences(m_settings)
    , m_clipboard(*m_platform.clipboard, [this] { return m_preferences.clipboardSeconds(); })
    , m_session(m_vault, m_clipboard, m_tasks)
    , m_idleMonitor(std::move(m_platform.idleTime), *m_platform.sessionEvents,
                    [this] { return m_preferences.autoLock(); }, [this] { m_session.lock(); })
    , m_actions(m_vault, m_items, m_projects, m_clipboard, m_navigation, [this] { return m_preferences.expiry(); },
                m_tasks, *m_platform.fileDialogs,
                ItemActions::PlainClipboard{[this] { return m_platform.clipboard->plainText(); },
                                            [this](const QString& text) { m_platform.clipboard->writePlainText(text); }})
    , m_quickSearchModel(m_items, 8)
    , m_quickSearch(std::make_unique<QuickSearchPanel>(m_quickSearchModel))
    , m_hotKeys(m_settings, std::move(m_platform.globalShortcut))
    , m_expiryNotifier(m_items, m_settings, *m_platform.notifications, *m_platform.sessionEvents, m_tasks,
                       [this](const QString& itemId) {
                           presentMainWindow();
                           m_navigation.showItem(SidebarSection::expiring, itemId);
                       })
    , m_backup(m_vault, m_settings, m_tasks, *m_platform.fileDialogs)
    , m_loginItem(LoginItemManager::forThisApplication())
{
    installCallbacks();
}

AppServices::~AppServices()
{
    // Work in flight may still deliver to the services; let it end first.
    m_tasks.waitForDone();
}

void AppServices::installCallbacks()
{
    m_quickSearch->onCopy = [this](const SecretItem& item) { m_actions.copyPrimary(item); };
    m_quickSearch->onOpen = [this](const SecretItem& item) {
        presentMainWindow();
        m_navigation.showItem(SidebarSection::all, QString::fromStdString(item.id));
    };
    m_hotKeys.onPress = [this] { hotKeyPressed(); };

    m_session.onLock().push_back([this] { m_backup.clearSessionPassphrase(); });
    // Nothing opened before the lock may come out after it: the form and
    // its values go, copies still waiting for their value are dropped.
    m_session.onLock().push_back([this] {
        m_quickSearch->dismiss();
        m_actions.closeForm();
        m_actions.dropCopiesInFlight();
    });
    m_session.onUnlock().push_back([this] { m_backup.runScheduledBackupIfDue(systemNow()); });

    // The reuse window is the hardware sealer's; with the software
    // substitute the preference has nothing to act on.
    if (const std::shared_ptr<TpmSealer> sealer = m_tpmSealer) {
        const auto forward = [this, sealer](int seconds) {
            m_tasks.runDetached([sealer, seconds] { sealer->setReuseDuration(seconds); });
        };
        forward(m_preferences.authReuseSeconds());
        m_preferences.setOnAuthReuseChanged(forward);
    }
}

void AppServices::start()
{
    m_idleMonitor.start();
    m_hotKeys.start();
    m_expiryNotifier.start();
    SecretVault* vault = &m_vault;
    m_tasks.runDetached([vault] { vault->purgeTrash(30, systemNow()); });
}

void AppServices::prepareToQuit()
{
    m_quickSearch->dismiss();
    m_clipboard.clearIfStillOurs();
    m_vault.endAuthenticationSession();
}

void AppServices::presentMainWindow()
{
    if (m_presentMainWindow) {
        m_presentMainWindow();
    }
}

void AppServices::hotKeyPressed()
{
    if (m_session.isLocked()) {
        presentMainWindow();
        return;
    }
    m_quickSearch->toggle();
}

AppServices::OpenedVault AppServices::openVault(const Config& config)
{
    if (config.sealer) {
        OpenedDatabase opened = openDatabase(config.databasePath);
        return {std::move(opened.database), config.sealer, nullptr, std::move(opened.failure)};
    }
    if (!config.keychain) {
        throw std::logic_error("AppServices needs a keychain to keep the vault key's blob in.");
    }
    OpenedDatabase opened = openDatabase(config.databasePath);
    // A database that does not open ends the launch here: the alert names
    // it alone, and neither the TPM nor the keychain is asked anything.
    VaultSealerChoice key = opened.failure ? VaultSealerChoice::substitute(*opened.failure)
                                           : VaultSealerChoice::forDevice(config.tpmDevice, *config.keychain);
    return {std::move(opened.database), std::move(key.sealer), std::move(key.tpmSealer), std::move(key.failure)};
}

bool AppServices::runsOnSoftwareTpm() const
{
    return m_tpmSealer && isSoftwareTpm(m_tpmDevice);
}

} // namespace quillvane
