/*
 * Exports the secret vault to passphrase-encrypted files on demand or on a schedule, imports them
 * back, and keeps the folder, schedule, retention count and last backup time in the settings
 * repository. The constructor reads the settings once, and setters write them back only when a
 * value changes. Every export or import runs on BackgroundTasks with a shared BackupOperation that
 * carries cancellation and progress. Its completion handler on the main thread ends the operation,
 * records the time and sets the message or error. Messages are kept as functions that build
 * translated text, so writeTexts() can re-render them after a language change. describe() turns
 * any exception, including wrapped ones, into a sentence for the user.
 */
#include "services/BackupManager.h"

#include "common/AssignIfChanged.h"
#include "common/BackgroundTasks.h"
#include "common/OwnerOnlyFile.h"
#include "common/SecretText.h"
#include "crypto/BackupError.h"
#include "crypto/UserCancellation.h"
#include "data/SettingsRepository.h"
#include "domain/BackupCancelled.h"
#include "domain/BackupOperationError.h"
#include "domain/BackupPayloadError.h"
#include "domain/CancellationFlag.h"
#include "domain/SecretVault.h"
#include "models/SecretBlob.h"
#include "models/StrictInteger.h"
#include "platform/FileDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>

#include <unistd.h>

namespace quillvane {

namespace {

// The folder value holds the absolute path in the local file name encoding, as written by
// chooseFolder().
const std::string scheduleKey = "backup.schedule";
const std::string keepKey = "backup.keep";
const std::string lastAtKey = "backup.lastAt";
const std::string folderKey = "backup.folderBookmark";

// Only names with this prefix and suffix count as backups in filesToPrune(), so other files in the
// folder are never deleted.
const QString fileNamePrefix = QStringLiteral("ZEM Secret Backup ");
const QString fileNameSuffix = QStringLiteral(".zemsecret");

// A header longer than this is no header this format writes; reading a
// picked file stops there instead of loading whatever the user chose.
constexpr qint64 headerReadLimit = 64 * 1024;

// A backup file or folder that could not be used; describe() words it.
class FileProblem : public std::runtime_error
{
public:
    // Selects the wording describe() uses.
    enum class Action { read, list, remove };

    // what() carries path and reason together for callers that don't go through describe().
    FileProblem(Action action, const QString& path, const QString& reason)
        : std::runtime_error((path + QStringLiteral(": ") + reason).toStdString())
        , action(action)
        , path(path)
        , reason(reason)
    {
    }

    Action action;
    QString path;
    QString reason;
};

// A read that throws counts as an unset value, so the constructor's defaults stand.
std::optional<std::string> readSetting(const SettingsRepository& settings, const std::string& key)
{
    try {
        return settings.get(key);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void writeSetting(SettingsRepository& settings, const std::string& key, const std::string& value)
{
    try {
        settings.set(key, value);
    } catch (const std::exception&) {
        // The value in memory stands for the rest of the run.
    }
}

// Seconds since 1970 in the shortest text that reads back to the same
// double, always with a fractional part ("1706692500.0").
std::string secondsText(Timestamp time)
{
    // The shortest round-trip text of a double is at most 24 characters, so 64 always fits.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), secondsSince1970(time));
    std::string text(buffer.data(), result.ptr);
    if (text.find_first_of(".eE") == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::optional<Timestamp> timestampFromSecondsText(const std::string& text)
{
    double seconds = 0;
    const char* end = text.data() + text.size();
    // The whole text must parse: "12x" or an empty value give no timestamp, and the last backup
    // counts as never.
    const auto result = std::from_chars(text.data(), end, seconds);
    if (result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return fromSecondsSince1970(seconds);
}

QDateTime localTime(Timestamp time)
{
    // Local time, so file names and day counts follow the user's clock.
    return QDateTime::fromMSecsSinceEpoch(time.time_since_epoch().count(), Qt::LocalTime);
}

} // namespace

// One export or import in flight: what the worker reports and what cancel()
// tells it. Shared between the main thread and the worker.
struct BackupOperation
{
    CancellationFlag cancellation;
    // Written by the worker and read on the main thread; done and total are read separately, so
    // one update may pair values from two reports.
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    // A progress update is on its way to the main thread; later ones fold
    // into it instead of flooding the event queue.
    std::atomic<bool> updatePosted{false};
    // Posts that update (set by the manager).
    std::function<void()> postUpdate;

    // From the worker.
    void report(qint64 doneNow, qint64 totalNow)
    {
        done = doneNow;
        total = totalNow;
        // exchange() returns the old flag, so only a report that finds none pending posts;
        // showProgress() clears it, which keeps at most one update queued while later reports just
        // overwrite done and total.
        if (!updatePosted.exchange(true)) {
            postUpdate();
        }
    }
};

namespace {

// How VaultBackup reports to and is stopped by one operation.
BackupControl controlOf(BackupOperation& operation)
{
    // Captures the operation by reference; the worker lambdas hold a shared_ptr to it for as long
    // as the control is in use.
    return {[&operation](std::int64_t done, std::int64_t total) { operation.report(done, total); },
            &operation.cancellation};
}

// Writes `bytes` to `path` atomically: the file appears whole or not at
// all, and an earlier file of that name stays as it was until then. The
// file is readable by its owner only from the first byte on.
void writeBackupFile(const QString& path, const std::vector<std::uint8_t>& bytes, const BackupOperation& operation)
{
    // The last check before the file appears: a cancel that comes after encryption has finished
    // still prevents the write.
    if (operation.cancellation.isCancelled()) {
        throw BackupCancelled();
    }
    writeOwnerOnlyFile(path, bytes);
}

std::vector<std::uint8_t> readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileProblem(FileProblem::Action::read, path, file.errorString());
    }
    // Import needs the whole file in memory to decrypt it.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw FileProblem(FileProblem::Action::read, path, file.errorString());
    }
    return {bytes.begin(), bytes.end()};
}

// The length field and the header behind it, no more.
BackupCrypto::Header readHeaderOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileProblem(FileProblem::Action::read, path, file.errorString());
    }
    // The first four bytes give the header length, most significant byte first; for example, 00 00
    // 01 00 gives 256.
    QByteArray bytes = file.read(4);
    if (bytes.size() == 4) {
        const auto* length = reinterpret_cast<const unsigned char*>(bytes.constData());
        const qint64 headerLength =
            (qint64(length[0]) << 24) | (qint64(length[1]) << 16) | (qint64(length[2]) << 8) | qint64(length[3]);
        // A short file just yields fewer bytes, and one under four bytes is passed on as it is;
        // readHeader() decides what is malformed.
        bytes += file.read(std::min(headerLength, headerReadLimit));
        // One byte past the header, so a file that ends right there still
        // reads as long enough (the format needs at least five bytes).
        bytes += file.read(1);
    }
    if (file.error() != QFileDevice::NoError) {
        throw FileProblem(FileProblem::Action::read, path, file.errorString());
    }
    return BackupCrypto::readHeader(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
}

// Deletes the scheduled backups beyond the newest `keep`; a listing or
// deleting error stops it and is thrown.
void prune(const QString& folder, int keep)
{
    std::error_code error;
    QStringList names;
    // Errors come through error_code instead of exceptions; the first one ends the listing.
    for (std::filesystem::directory_iterator entry(QFile::encodeName(folder).toStdString(), error), end;
         !error && entry != end; entry.increment(error)) {
        names << QFile::decodeName(QByteArray::fromStdString(entry->path().filename().native()));
    }
    if (error) {
        throw FileProblem(FileProblem::Action::list, folder, QString::fromStdString(error.message()));
    }
    // The first failing delete stops pruning; files deleted before it stay deleted.
    for (const QString& name : BackupManager::filesToPrune(names, keep)) {
        QFile file(QDir(folder).filePath(name));
        if (!file.remove()) {
            throw FileProblem(FileProblem::Action::remove, file.fileName(), file.errorString());
        }
    }
}

} // namespace

BackupManager::BackupManager(SecretVault& vault, SettingsRepository& settings, BackgroundTasks& tasks,
                             FileDialogs& dialogs, Clock clock, QObject* parent)
    : QObject(parent)
    , m_vault(vault)
    , m_settings(settings)
    , m_tasks(tasks)
    , m_dialogs(dialogs)
    , m_clock(std::move(clock))
{
    // Unknown text reads as off; a missing value leaves the member's default.
    if (const auto raw = readSetting(m_settings, scheduleKey)) {
        m_schedule = scheduleFromRaw(*raw).value_or(Schedule::off);
    }
    if (const auto raw = readSetting(m_settings, keepKey)) {
        // Only a value exactly equal to one of keepCounts is taken; anything else keeps the
        // default.
        const auto count = parseStrictInteger(*raw);
        if (count && std::find(keepCounts.begin(), keepCounts.end(), *count) != keepCounts.end()) {
            m_keepCount = int(*count);
        }
    }
    if (const auto raw = readSetting(m_settings, lastAtKey)) {
        // Unparsable text leaves no time, so a scheduled backup becomes due at once.
        m_lastBackupAt = timestampFromSecondsText(*raw);
    }
    // A folder that no longer resolves leaves the name empty.
    if (const auto folder = resolvedFolder()) {
        m_folderName = QFileInfo(*folder).fileName();
    }
    if (auto* application = QCoreApplication::instance()) {
        // Watching the application object lets eventFilter() see LanguageChange.
        application->installEventFilter(this);
    }
}

BackupManager::~BackupManager()
{
    // Work still running finishes sooner; its outcome is dropped.
    cancel();
}

QString BackupManager::rawValue(Schedule schedule)
{
    switch (schedule) {
    case Schedule::off:
        return QStringLiteral("off");
    case Schedule::daily:
        return QStringLiteral("daily");
    case Schedule::weekly:
        return QStringLiteral("weekly");
    }
    return {};
}

std::optional<BackupManager::Schedule> BackupManager::scheduleFromRaw(std::string_view raw)
{
    // Exact, case-sensitive match against each schedule's raw text.
    for (Schedule schedule : {Schedule::off, Schedule::daily, Schedule::weekly}) {
        if (rawValue(schedule).toStdString() == raw) {
            return schedule;
        }
    }
    return std::nullopt;
}

std::optional<std::chrono::seconds> BackupManager::interval(Schedule schedule)
{
    switch (schedule) {
    case Schedule::off:
        return std::nullopt;
    case Schedule::daily:
        // Fixed lengths of 86400 seconds per day, measured from the last backup, not calendar days
        // as in daysSinceLastBackup().
        return std::chrono::seconds(86400);
    case Schedule::weekly:
        return std::chrono::seconds(7 * 86400);
    }
    return std::nullopt;
}

QString BackupManager::fileName(Timestamp time)
{
    // Minute resolution: two backups within one minute share a name, and the later file replaces
    // the earlier one.
    return fileNamePrefix + localTime(time).toString(QStringLiteral("yyyy-MM-dd HH-mm")) + fileNameSuffix;
}

QStringList BackupManager::filesToPrune(const QStringList& names, int keep)
{
    QStringList backups;
    for (const QString& name : names) {
        if (name.startsWith(fileNamePrefix) && name.endsWith(fileNameSuffix)) {
            backups << name;
        }
    }
    // Plain text order is time order, given the name's date format.
    std::sort(backups.begin(), backups.end());
    // A negative keep counts as zero and prunes every backup; for example, five backups with keep
    // 3 give excess 2, the two oldest names.
    const qsizetype excess = backups.size() - std::max(keep, 0);
    return excess > 0 ? backups.first(excess) : QStringList();
}

QString BackupManager::describe(const std::exception& error)
{
    // A wrapped error is described by what it wraps; when that is no std::exception, the wrapper
    // itself is described below.
    if (const auto* operation = dynamic_cast<const BackupOperationError*>(&error)) {
        // What failed beneath the export or import speaks for itself.
        try {
            std::rethrow_exception(operation->original());
        } catch (const std::exception& original) {
            return describe(original);
        } catch (...) {
        }
    }
    if (const auto* backup = dynamic_cast<const BackupError*>(&error)) {
        switch (backup->code()) {
        case BackupError::Code::unsupportedVersion:
            return tr("This backup uses format version %L1, which this app can't read.").arg(backup->version());
        case BackupError::Code::notABackupFile:
            return tr("That is not a Quillvane backup file.");
        case BackupError::Code::wrongPassphraseOrCorrupt:
            return tr("Wrong passphrase, or the file is damaged.");
        case BackupError::Code::passphraseTooShort:
            return tr("The passphrase must be at least %L1 characters.")
                .arg(qulonglong(BackupCrypto::minimumPassphraseLength));
        }
    }
    if (const auto* written = dynamic_cast<const FileWriteError*>(&error)) {
        return tr("Can't write %1: %2").arg(written->path, written->reason);
    }
    if (const auto* file = dynamic_cast<const FileProblem*>(&error)) {
        switch (file->action) {
        case FileProblem::Action::read:
            return tr("Can't read %1: %2").arg(file->path, file->reason);
        case FileProblem::Action::list:
            return tr("Can't list the folder %1: %2").arg(file->path, file->reason);
        case FileProblem::Action::remove:
            return tr("Can't delete %1: %2").arg(file->path, file->reason);
        }
    }
    if (const auto* payload = dynamic_cast<const BackupPayloadError*>(&error)) {
        const QString where = QString::fromStdString(payload->where());
        const QString earlier = QString::fromStdString(payload->earlier());
        switch (payload->problem()) {
        case BackupPayloadError::Problem::unreadable:
            break;
        case BackupPayloadError::Problem::repeatedItem:
            return tr("The backup holds two items with one id (%1 and %2).").arg(earlier, where);
        case BackupPayloadError::Problem::slotOutOfRange:
            return tr("The backup's value at %1 is in a history slot that does not exist (only 0 to %2).")
                .arg(where)
                .arg(SecretBlob::historyLimit);
        case BackupPayloadError::Problem::repeatedSlot:
            return tr("The backup holds two values for one field and slot (%1 and %2).").arg(earlier, where);
        }
        // Reached for unreadable contents and for any problem the switch does not return for.
        return tr("The backup's contents could not be read (%1).").arg(where);
    }
    // Any other exception shows its own what() text.
    return QString::fromUtf8(error.what());
}

void BackupManager::setSchedule(Schedule schedule)
{
    // Setting the current schedule again neither signals nor writes.
    if (assignIfChanged(m_schedule, schedule, this, &BackupManager::scheduleChanged)) {
        writeSetting(m_settings, scheduleKey, rawValue(schedule).toStdString());
    }
}

void BackupManager::setKeepCount(int count)
{
    // Counts outside keepCounts are ignored without a message.
    if (std::find(keepCounts.begin(), keepCounts.end(), count) == keepCounts.end()) {
        return;
    }
    if (assignIfChanged(m_keepCount, count, this, &BackupManager::keepCountChanged)) {
        writeSetting(m_settings, keepKey, std::to_string(count));
    }
}

QDateTime BackupManager::lastBackupTime() const
{
    return m_lastBackupAt ? localTime(*m_lastBackupAt) : QDateTime();
}

std::optional<qint64> BackupManager::daysSinceLastBackup(Timestamp now) const
{
    if (!m_lastBackupAt) {
        return std::nullopt;
    }
    // Calendar days, then one less when the last day is not yet complete
    // (a backup last evening is 0 days old this morning).
    const QDateTime from = localTime(*m_lastBackupAt);
    const QDateTime to = localTime(now);
    qint64 days = from.daysTo(to);
    if (days > 0 && from.addDays(days) > to) {
        --days;
    } else if (days < 0 && from.addDays(days) < to) {
        ++days;
    }
    return days;
}

void BackupManager::setSessionPassphrase(SecretBytes passphrase)
{
    // The signal reports the change from none to some; replacing one passphrase with another does
    // not emit.
    const bool had = hasSessionPassphrase();
    // The one it replaces is wiped as it goes.
    m_sessionPassphrase = std::move(passphrase);
    if (!had) {
        emit hasSessionPassphraseChanged();
    }
}

void BackupManager::clearSessionPassphrase()
{
    if (m_sessionPassphrase) {
        // SecretBytes wipes its bytes as it goes.
        m_sessionPassphrase.reset();
        emit hasSessionPassphraseChanged();
    }
}

void BackupManager::runScheduledBackupIfDue(Timestamp now)
{
    const auto due = interval(m_schedule);
    // Runs only with a schedule on, a passphrase held for this session, and no scheduled run in
    // flight.
    if (!due || !m_sessionPassphrase || m_scheduledRunning) {
        return;
    }
    const auto folder = resolvedFolder();
    if (!folder) {
        return;
    }
    // Due when the interval has passed since the last recorded backup, or when none is recorded.
    if (m_lastBackupAt && now - *m_lastBackupAt < *due) {
        return;
    }
    // resolvedFolder() checks only that a directory exists; writing a file into it needs write and
    // search permission too.
    if (::access(QFile::encodeName(*folder).constData(), W_OK | X_OK) != 0) {
        setLastError([] { return tr("The backup folder is no longer accessible. Choose it again."); });
        return;
    }

    const QString name = fileName(now);
    const QString folderName = QFileInfo(*folder).fileName();
    // Taken now, so a change of the count during the run does not affect this run's pruning.
    const int keep = m_keepCount;
    // Set before the task starts and cleared first in its handler, so calls made while it runs
    // return early.
    m_scheduledRunning = true;
    auto operation = beginOperation();

    // The file stands even when pruning fails afterwards.
    struct Written
    {
        std::exception_ptr pruneError;
    };
    // The session passphrase stays held; the worker gets its own wiping copy.
    m_tasks.run(
        this,
        [vault = &m_vault, operation, passphrase = SecretBytes(m_sessionPassphrase->view()),
         path = QDir(*folder).filePath(name), folder = *folder, keep]() mutable {
            const auto bytes = VaultBackup::exportBackup(*vault, textView(passphrase), controlOf(*operation));
            // Wiped as soon as the bytes are encrypted, before the slower file write.
            passphrase = SecretBytes();
            writeBackupFile(path, bytes, *operation);
            Written written;
            try {
                prune(folder, keep);
            } catch (...) {
                // A pruning error is captured instead of thrown, so the outcome succeeds and the
                // backup time is still recorded.
                written.pruneError = std::current_exception();
            }
            return written;
        },
        [this, operation, now, name, folderName](Outcome<Written> outcome) {
            m_scheduledRunning = false;
            endOperation(operation);
            if (!outcome.succeeded()) {
                fail(outcome.error());
                return;
            }
            // Recorded even when pruning failed, because the file was written.
            recordBackup(now);
            if (outcome.value().pruneError) {
                fail(outcome.value().pruneError);
            } else {
                succeed([folderName, name] { return tr("Backed up to %1/%2.").arg(folderName, name); });
            }
        });
}

void BackupManager::chooseFolder()
{
    // A cancelled dialog changes nothing.
    const auto chosen = m_dialogs.chooseFolder(tr("Use This Folder"));
    if (!chosen) {
        return;
    }
    // Stored as an absolute, cleaned path, the form resolvedFolder() accepts.
    const QString folder = QDir::cleanPath(QFileInfo(*chosen).absoluteFilePath());
    try {
        m_settings.set(folderKey, QFile::encodeName(folder).toStdString());
    } catch (const std::exception&) {
        // Folder name and earlier state stay as they were; only the error text changes.
        fail(std::current_exception());
        return;
    }
    setFolderName(QFileInfo(folder).fileName());
    // Clears an earlier error, such as the notice that the folder is no longer accessible.
    setLastError({});
}

void BackupManager::exportNow(SecretBytes passphrase)
{
    // Read once, so the suggested file name and the recorded backup time agree.
    const Timestamp now = m_clock();
    const auto path = m_dialogs.chooseSaveLocation(fileName(now), nameFilter());
    if (!path) {
        return;
    }
    auto operation = beginOperation();
    m_tasks.run(
        this,
        [vault = &m_vault, operation, passphrase = std::move(passphrase), path = *path]() mutable {
            const auto bytes = VaultBackup::exportBackup(*vault, textView(passphrase), controlOf(*operation));
            passphrase = SecretBytes();
            writeBackupFile(path, bytes, *operation);
            // The count the file itself declares.
            return BackupCrypto::readHeader(bytes).itemCount;
        },
        [this, operation, now, name = QFileInfo(*path).fileName()](Outcome<std::int64_t> outcome) {
            endOperation(operation);
            if (!outcome.succeeded()) {
                fail(outcome.error());
                return;
            }
            // Each successful export counts as a backup and moves the schedule's next run on.
            recordBackup(now);
            succeed([count = int(outcome.value()), name] {
                // %Ln picks the plural form that fits the count.
                return tr("Exported %Ln items to %1.", nullptr, count).arg(name);
            });
        });
}

std::optional<BackupManager::ImportChoice> BackupManager::pickImportFile()
{
    const auto path = m_dialogs.chooseFileToOpen(nameFilter());
    if (!path) {
        return std::nullopt;
    }
    try {
        // Only the header is read here, to show what the file declares; the full read and
        // decryption happen in importFile().
        ImportChoice choice{*path, readHeaderOf(*path)};
        setLastError({});
        return choice;
    } catch (const std::exception&) {
        fail(std::current_exception());
        return std::nullopt;
    }
}

void BackupManager::importFile(const QString& path, SecretBytes passphrase, BackupMode mode)
{
    auto operation = beginOperation();
    m_tasks.run(
        this,
        [vault = &m_vault, operation, passphrase = std::move(passphrase), path, mode]() mutable {
            // A read failure throws FileProblem, which describe() turns into the "Can't read"
            // message.
            const auto file = readWholeFile(path);
            const ImportSummary summary =
                VaultBackup::importBackup(file, textView(passphrase), mode, *vault, controlOf(*operation));
            passphrase = SecretBytes();
            return summary;
        },
        [this, operation](Outcome<ImportSummary> outcome) {
            endOperation(operation);
            if (!outcome.succeeded()) {
                fail(outcome.error());
                return;
            }
            succeed([summary = outcome.value()] {
                return tr("Imported %Ln items, skipped %L1 that were newer here.", nullptr, int(summary.imported))
                    .arg(summary.skipped);
            });
        });
}

void BackupManager::cancel()
{
    for (const auto& operation : m_operations) {
        // Only raises the flags; each operation still ends through its own completion handler.
        operation->cancellation.cancel();
    }
}

QString BackupManager::nameFilter()
{
    return tr("Quillvane backups (%1)").arg(u'*' + fileNameSuffix);
}

std::optional<QString> BackupManager::resolvedFolder() const
{
    const auto stored = readSetting(m_settings, folderKey);
    // Unset, empty, relative and no-longer-a-directory all count as no folder.
    if (!stored || stored->empty()) {
        return std::nullopt;
    }
    const QString folder = QFile::decodeName(QByteArray::fromStdString(*stored));
    if (!QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir()) {
        return std::nullopt;
    }
    return folder;
}

std::shared_ptr<BackupOperation> BackupManager::beginOperation()
{
    auto operation = std::make_shared<BackupOperation>();
    // Posted through the task runner, which outlives every worker, and
    // delivered only while this manager and the operation still exist.
    operation->postUpdate = [tasks = &m_tasks, manager = QPointer<BackupManager>(this),
                             weak = std::weak_ptr<BackupOperation>(operation)] {
        QMetaObject::invokeMethod(
            tasks,
            [manager, weak] {
                if (const auto operation = weak.lock(); operation && manager) {
                    manager->showProgress(operation);
                }
            },
            Qt::QueuedConnection);
    };
    // Appended, so back() is always the newest operation.
    m_operations.push_back(operation);
    setProgress(0, 0);
    // m_running counts operations in flight; busyChanged() fires only on the change from zero to
    // one and back.
    if (++m_running == 1) {
        emit busyChanged();
    }
    return operation;
}

void BackupManager::endOperation(const std::shared_ptr<BackupOperation>& operation)
{
    std::erase(m_operations, operation);
    // While others still run, the last shown values stay until the newest one reports again.
    if (m_operations.empty()) {
        setProgress(0, 0);
    }
    if (--m_running == 0) {
        emit busyChanged();
    }
}

void BackupManager::showProgress(const std::shared_ptr<BackupOperation>& operation)
{
    // Cleared before the values are read, so a report arriving now posts a fresh update.
    operation->updatePosted = false;
    // Only the latest operation shows its progress.
    if (!m_operations.empty() && m_operations.back() == operation) {
        setProgress(operation->done, operation->total);
    }
}

void BackupManager::setProgress(qint64 done, qint64 total)
{
    if (done != m_progressDone || total != m_progressTotal) {
        m_progressDone = done;
        m_progressTotal = total;
        emit progressChanged();
    }
}

void BackupManager::recordBackup(Timestamp time)
{
    // Only a changed time signals and is written to the settings.
    if (assignIfChanged(m_lastBackupAt, std::optional(time), this, &BackupManager::lastBackupAtChanged)) {
        writeSetting(m_settings, lastAtKey, secondsText(time));
    }
}

void BackupManager::succeed(Text message)
{
    m_lastMessageText = std::move(message);
    // A success clears any error.
    m_lastErrorText = nullptr;
    writeTexts();
}

void BackupManager::fail(const std::exception_ptr& error)
{
    // A user's own cancellation leaves message and error as they were.
    if (isUserCancellation(error)) {
        return;
    }
    // Kept as a function over the exception, so the text is built again under whatever translation
    // is current.
    setLastError([error] { return describe(error); });
}

QString BackupManager::describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return describe(exception);
    } catch (...) {
        return tr("The backup failed for an unknown reason.");
    }
}

void BackupManager::setLastError(Text error)
{
    // The last success message stays, so a message and an error may show together.
    m_lastErrorText = std::move(error);
    writeTexts();
}

void BackupManager::writeTexts()
{
    // Re-evaluates both texts and emits only for the one whose text differs.
    assignIfChanged(m_lastMessage, m_lastMessageText ? m_lastMessageText() : QString(), this,
                    &BackupManager::lastMessageChanged);
    assignIfChanged(m_lastError, m_lastErrorText ? m_lastErrorText() : QString(), this,
                    &BackupManager::lastErrorChanged);
}

bool BackupManager::eventFilter(QObject* watched, QEvent* event)
{
    // Installing a translator tells the application object.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange) {
        writeTexts();
    }
    // Never consumes the event; it always passes on.
    return QObject::eventFilter(watched, event);
}

void BackupManager::setFolderName(const QString& name)
{
    assignIfChanged(m_folderName, name, this, &BackupManager::folderNameChanged);
}

} // namespace quillvane
