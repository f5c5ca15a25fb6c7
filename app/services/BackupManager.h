#pragma once

#include "crypto/BackupCrypto.h"
#include "domain/VaultBackup.h"
#include "models/SecretBytes.h"
#include "models/Timestamp.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace quillvane {

class BackgroundTasks;
struct BackupOperation;
class FileDialogs;
class SecretVault;
class SettingsRepository;

// Backups as the user sees them: the schedule, how many scheduled files to
// keep, the folder they go to, the passphrase held for scheduled backups
// during one unlocked session, and the manual export and import. Lives on
// the main thread; every export and import (key derivation, opening or
// sealing each value, the file itself) runs on a worker, and its outcome
// lands in the properties below. Nothing is thrown to the caller: failures
// end in lastError, a user's cancellation (of a prompt or through cancel())
// ends silently.
//
// Settings: "backup.schedule", "backup.keep" (written when they change),
// "backup.lastAt" (seconds since 1970, written after each backup) and
// "backup.folderBookmark" (the folder's absolute path on this platform).
class BackupManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Schedule schedule READ schedule WRITE setSchedule NOTIFY scheduleChanged)
    Q_PROPERTY(int keepCount READ keepCount WRITE setKeepCount NOTIFY keepCountChanged)
    Q_PROPERTY(QDateTime lastBackupAt READ lastBackupTime NOTIFY lastBackupAtChanged)
    Q_PROPERTY(QString folderName READ folderName NOTIFY folderNameChanged)
    Q_PROPERTY(QString lastMessage READ lastMessage NOTIFY lastMessageChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(bool hasSessionPassphrase READ hasSessionPassphrase NOTIFY hasSessionPassphraseChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(qint64 progressDone READ progressDone NOTIFY progressChanged)
    Q_PROPERTY(qint64 progressTotal READ progressTotal NOTIFY progressChanged)

public:
    enum class Schedule { off, daily, weekly };
    Q_ENUM(Schedule)

    // The keep counts the user can choose; anything else stored reads as 5.
    static constexpr std::array<int, 4> keepCounts{3, 5, 10, 20};
    static constexpr int defaultKeepCount = 5;

    // What pickImportFile found: the file and what its header says.
    struct ImportChoice
    {
        QString path;
        BackupCrypto::Header header;
    };

    // `clock` gives the time of manual exports (scheduled ones are given
    // theirs). The references must outlive the manager; `tasks` must finish
    // its work before the vault goes (declare it after the vault).
    BackupManager(SecretVault& vault, SettingsRepository& settings, BackgroundTasks& tasks, FileDialogs& dialogs,
                  Clock clock = systemClock(), QObject* parent = nullptr);
    ~BackupManager() override;

    static QString rawValue(Schedule schedule);
    static std::optional<Schedule> scheduleFromRaw(std::string_view raw);
    // Fixed intervals since the last backup, not calendar days; none for off.
    static std::optional<std::chrono::seconds> interval(Schedule schedule);

    // "ZEM Secret Backup yyyy-MM-dd HH-mm.zemsecret" in local time: names
    // sort in time order, and two backups in one minute share a name.
    static QString fileName(Timestamp time);
    // Of `names`, the scheduled backup files (by their name) beyond the
    // newest `keep`, oldest first. Other names are never listed.
    static QStringList filesToPrune(const QStringList& names, int keep);
    // The localised message for a backup failure.
    static QString describe(const std::exception& error);
    // The same for anything thrown, e.g. std::current_exception().
    static QString describe(const std::exception_ptr& error);

    Schedule schedule() const { return m_schedule; }
    void setSchedule(Schedule schedule);
    int keepCount() const { return m_keepCount; }
    // Ignores a count that is not one of keepCounts.
    void setKeepCount(int count);

    std::optional<Timestamp> lastBackupAt() const { return m_lastBackupAt; }
    // The same as a local QDateTime; invalid when there was none.
    QDateTime lastBackupTime() const;
    // Whole days from the last backup to `now` in the local calendar; no
    // value when there was none.
    std::optional<qint64> daysSinceLastBackup(Timestamp now) const;

    // The chosen folder's last path component; empty when none is chosen
    // or it can no longer be found.
    QString folderName() const { return m_folderName; }
    QString lastMessage() const { return m_lastMessage; }
    QString lastError() const { return m_lastError; }
    bool hasSessionPassphrase() const { return m_sessionPassphrase.has_value(); }

    // An export or import is running.
    bool isBusy() const { return m_running > 0; }
    // How far the latest one has come: values opened or sealed so far, of
    // how many. Both 0 while unknown or idle.
    qint64 progressDone() const { return m_progressDone; }
    qint64 progressTotal() const { return m_progressTotal; }

    // Kept (in wiping memory) until clearSessionPassphrase, for scheduled backups.
    void setSessionPassphrase(SecretBytes passphrase);
    // The lock hook: the passphrase is wiped.
    void clearSessionPassphrase();

    // The unlock hook: writes a backup to the folder when the schedule is on,
    // a session passphrase is held, the folder still exists and a backup is
    // due, then prunes old scheduled files. A folder that is gone stops it
    // silently; one that can no longer be written is reported. One run at a
    // time: a call while one is running does nothing.
    void runScheduledBackupIfDue(Timestamp now);

    // Asks for the folder of scheduled backups and keeps it.
    void chooseFolder();
    // Asks where to save, then writes a backup of the whole vault there.
    void exportNow(SecretBytes passphrase);
    // Asks for a backup file and reads its header; no value when the user
    // cancelled or the file is not a readable backup (then lastError says why).
    std::optional<ImportChoice> pickImportFile();
    // Writes the backup at `path` into the vault.
    void importFile(const QString& path, SecretBytes passphrase, BackupMode mode);

public slots:
    // Stops the running exports and imports: an export leaves no file (and
    // any earlier file of that name as it was), an import changes nothing.
    void cancel();

signals:
    void scheduleChanged();
    void keepCountChanged();
    void lastBackupAtChanged();
    void folderNameChanged();
    void lastMessageChanged();
    void lastErrorChanged();
    void hasSessionPassphraseChanged();
    void busyChanged();
    void progressChanged();

private:
    // The file choosers' filter: backup files only.
    static QString nameFilter();
    std::optional<QString> resolvedFolder() const;
    std::shared_ptr<BackupOperation> beginOperation();
    void endOperation(const std::shared_ptr<BackupOperation>& operation);
    void showProgress(const std::shared_ptr<BackupOperation>& operation);
    void setProgress(qint64 done, qint64 total);
    void recordBackup(Timestamp time);
    // A message is kept as the way to write it, so that it is written
    // again in the new language after a switch.
    using Text = std::function<QString()>;
    void succeed(Text message);
    void fail(const std::exception_ptr& error);
    void setLastError(Text error);
    void writeTexts();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setFolderName(const QString& name);

    SecretVault& m_vault;
    SettingsRepository& m_settings;
    BackgroundTasks& m_tasks;
    FileDialogs& m_dialogs;
    Clock m_clock;

    Schedule m_schedule = Schedule::off;
    int m_keepCount = defaultKeepCount;
    std::optional<Timestamp> m_lastBackupAt;
    QString m_folderName;
    Text m_lastMessageText;
    Text m_lastErrorText;
    QString m_lastMessage;
    QString m_lastError;
    std::optional<SecretBytes> m_sessionPassphrase;

    int m_running = 0;
    bool m_scheduledRunning = false;
    std::vector<std::shared_ptr<BackupOperation>> m_operations; // running, oldest first
    qint64 m_progressDone = 0;
    qint64 m_progressTotal = 0;
};

} // namespace quillvane
