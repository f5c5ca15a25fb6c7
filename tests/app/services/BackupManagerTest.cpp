/*
 * Tests the backup manager through its public calls: scheduled backups, manual export and import,
 * pruning of old backup files, loading of stored settings and the messages it reports. Each test
 * builds a Harness, writes the settings it needs, opens the manager, starts work and then waits on
 * the one-thread task runner before checking the folder, the settings and the manager's state. The
 * heavy work runs on that worker thread, so results are only checked after tasks.waitForDone().
 * The time zone is set once in initTestCase, before any local-time conversion, so that file names
 * and day counts depend on local time.
 */
#include "services/BackupManager.h"

#include "common/BackgroundTasks.h"
#include "core/domain/VaultTestSupport.h"
#include "doubles/ScriptedFileDialogs.h"
#include "domain/BackupPayloadError.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <future>
#include <memory>
#include <optional>

using namespace quillvane;
using namespace quillvane::testing;
using namespace quillvane::testing_support;
using namespace std::chrono_literals;
using Schedule = BackupManager::Schedule;

namespace {

// Used for every export and session; the import with a different text is expected to fail with the
// wrong-passphrase message.
const char* const passphrase = "correct horse battery staple";

// Writes a timestamp as seconds since the epoch with three decimals, the text these tests store
// under "backup.lastAt" for the manager to load.
std::string lastAtText(Timestamp t)
{
    return QString::number(secondsSince1970(t), 'f', 3).toStdString();
}

QStringList filesIn(const QString& folder)
{
    // Directories are listed too, so a directory created where a backup should go shows up;
    // sorting by name keeps list comparisons independent of disk order.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Masks off the file-type bits so that only permissions remain; a failed stat gives 0, which never
// equals an expected 0600.
unsigned modeOf(const QString& path)
{
    struct stat status{};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // True only when the file opened and every byte was written, so callers can wrap it in
    // QVERIFY.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QByteArray readText(const QString& path)
{
    QFile file(path);
    // A file that can't be opened reads as an empty array instead of failing the test here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A vault in an in-memory database with the software sealer, its settings,
// a backup folder and the scripted file choosers. The manager is opened by
// the test once the settings it should load are in place.
struct Harness
{
    // Supplies the vault, its database, the clock and the sealer whose counters and failOpenAt the
    // tests use.
    VaultFixture fixture;
    // Shares the fixture database's queue, so values set here are the ones the manager loads when
    // open() builds it.
    SettingsRepository settings{fixture.database.dbQueue()};
    ScriptedFileDialogs dialogs;
    QTemporaryDir folder;
    // Held by pointer so open() can build a fresh manager that reloads the stored settings; the
    // previous one is destroyed when replaced.
    std::unique_ptr<BackupManager> manager;
    // Last, so it finishes its work before anything that work touches goes.
    // One thread, so a test can hold work back (holdWork).
    BackgroundTasks tasks{1};

    // Tests call this a second time to check that what the first manager saved is loaded again.
    BackupManager& open()
    {
        // The fixture clock is passed in, so setting it (clock.set) fixes the time a manual export
        // records and names its file by.
        manager = std::make_unique<BackupManager>(fixture.vault, settings, tasks, dialogs, fixture.clock.clock());
        return *manager;
    }

    // The scheduled-backup settings of a user who chose this folder.
    void chooseFolderInSettings(Schedule schedule)
    {
        // The schedule is stored as its raw text, for example "weekly", the same form setSchedule
        // saves.
        settings.set("backup.schedule", BackupManager::rawValue(schedule).toStdString());
        // The folder's plain absolute path is stored; loadFallsBackOnBadValues shows that a
        // relative or missing path loads as no folder.
        settings.set("backup.folderBookmark", folder.path().toStdString());
    }

    // Keeps the worker busy until the returned gate opens; work started
    // meanwhile waits behind it.
    std::promise<void> holdWork()
    {
        // With a single worker, the detached task blocks it until the test calls set_value;
        // anything the manager queues meanwhile waits, so the test can call cancel() before that
        // work starts. The gate must be opened before waitForDone(), or the wait never ends.
        std::promise<void> gate;
        // The shared future is captured by value, so the task keeps its own handle after the
        // promise is returned to the caller.
        tasks.runDetached([opened = gate.get_future().share()] { opened.wait(); });
        return gate;
    }

    void addItems(int count)
    {
        // Each item gets one field "key" with a distinct value, so an export of n items has n
        // values to open, as exportShowsItsProgress counts.
        for (int i = 0; i < count; ++i)
            fixture.vault.create(makeItem("Item " + std::to_string(i)), {},
                                 secrets({{"key", "value " + std::to_string(i)}}));
    }
};

} // namespace

// Marks every text of the backup manager, as a catalogue of another
// language would change it.
class MarkingTranslator : public QTranslator
{
public:
    // Only texts from the BackupManager context get the "[vi] " prefix; returning a null string
    // for other contexts tells Qt this translator has no entry, so their source text is used.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return qstrcmp(context, "quillvane::BackupManager") == 0 ? QStringLiteral("[vi] ") + QString::fromUtf8(source)
                                                      : QString();
    }
    // Reports itself as holding translations even though it loads no catalogue.
    bool isEmpty() const override { return false; }
};

class BackupManagerTest : public QObject
{
    Q_OBJECT

private slots:
    // File names are in local time: a zone far from UTC makes that visible.
    void initTestCase()
    {
        // Chatham's offset from UTC is not a whole number of hours, so a name built from UTC
        // instead of local time differs in both hour and minute. tzset() makes the C library pick
        // up the new zone before any conversion.
        qputenv("TZ", "Pacific/Chatham");
        ::tzset();
    }

    // Rows probe the due boundary and the skip conditions; -1 leaves "backup.lastAt" unset. Daily
    // at 86400 - 60 s is a minute short and writes nothing, while exactly 86400 s writes, so the
    // due test is inclusive.
    void scheduledBackupRunsWhenDue_data()
    {
        QTest::addColumn<Schedule>("schedule");
        QTest::addColumn<qint64>("secondsSinceLast"); // -1: never backed up
        QTest::addColumn<bool>("passphraseHeld");
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<bool>("writes");

        QTest::newRow("daily, 23:59 after") << Schedule::daily << qint64(86400 - 60) << true << true << false;
        QTest::newRow("daily, 24:00 after") << Schedule::daily << qint64(86400) << true << true << true;
        QTest::newRow("weekly, 7 days after") << Schedule::weekly << qint64(7 * 86400) << true << true << true;
        QTest::newRow("weekly, 6 days after") << Schedule::weekly << qint64(6 * 86400) << true << true << false;
        // Never backed up, so the backup would be due, but without a session passphrase nothing is
        // written and no error is reported.
        QTest::newRow("weekly, no passphrase") << Schedule::weekly << qint64(-1) << false << true << false;
        QTest::newRow("off") << Schedule::off << qint64(-1) << true << true << false;
        // The stored folder no longer exists: the backup is skipped quietly, with no error set.
        QTest::newRow("folder gone") << Schedule::daily << qint64(-1) << true << false << false;
    }

    void scheduledBackupRunsWhenDue()
    {
        QFETCH(Schedule, schedule);
        QFETCH(qint64, secondsSinceLast);
        QFETCH(bool, passphraseHeld);
        QFETCH(bool, folderExists);
        QFETCH(bool, writes);

        Harness h;
        h.addItems(1);
        const Timestamp now = at(20, 9, 30, 15, 250);
        // A negative row value means no stored time; otherwise the last backup lies that many
        // seconds before now, for example 86400 - 60 gives 23:59 earlier.
        const std::optional<Timestamp> last =
            secondsSinceLast < 0 ? std::nullopt : std::optional(now - std::chrono::seconds(secondsSinceLast));
        h.chooseFolderInSettings(schedule);
        if (last)
            h.settings.set("backup.lastAt", lastAtText(*last));
        // Removed before open(), so the manager loads a folder path that no longer exists.
        if (!folderExists)
            QVERIFY(h.folder.remove());
        BackupManager& manager = h.open();
        if (passphraseHeld)
            manager.setSessionPassphrase(SecretBytes::fromText(passphrase));

        // Only queues the work; the file appears after waitForDone() has let the worker finish.
        manager.runScheduledBackupIfDue(now);
        h.tasks.waitForDone();

        // Every row, written or skipped, ends with no error and not busy: skipping a backup is
        // silent.
        QCOMPARE(manager.lastError(), QString());
        QCOMPARE(manager.isBusy(), false);
        if (!writes) {
            QCOMPARE(filesIn(h.folder.path()), QStringList());
            // A skipped backup leaves the loaded time as it was, empty when none was stored.
            QCOMPARE(manager.lastBackupAt(), last);
            QCOMPARE(manager.lastMessage(), QString());
            return;
        }
        const QString name = BackupManager::fileName(now);
        QCOMPARE(filesIn(h.folder.path()), QStringList{name});
        // Owner-only permissions on every scheduled backup file.
        QCOMPARE(modeOf(h.folder.filePath(name)), 0600u);
        QCOMPARE(manager.lastBackupAt(), std::optional(now));
        // Shortest text that reads back to the same double.
        QCOMPARE(h.settings.get("backup.lastAt"), std::optional<std::string>("1710927015.25"));
        // The message names only the folder's last path component, not its full path.
        QCOMPARE(manager.lastMessage(),
                 QStringLiteral("Backed up to %1/%2.").arg(QDir(h.folder.path()).dirName(), name));
    }

    // Built in local time under the test's zone; the name keeps the local date and zero-padded
    // hour and minute and drops the seconds, so 09:05:59 becomes "09-05".
    void fileNameIsTheLocalMinute_data()
    {
        QTest::addColumn<QDateTime>("local");
        QTest::addColumn<QString>("name");
        QTest::newRow("padded") << QDateTime(QDate(2025, 1, 31), QTime(9, 5, 59), Qt::LocalTime)
                                << "ZEM Secret Backup 2025-01-31 09-05.zemsecret";
        QTest::newRow("last minute of the year") << QDateTime(QDate(2024, 12, 31), QTime(23, 59), Qt::LocalTime)
                                                 << "ZEM Secret Backup 2024-12-31 23-59.zemsecret";
    }

    void fileNameIsTheLocalMinute()
    {
        QFETCH(QDateTime, local);
        QFETCH(QString, name);
        // Converted to milliseconds since the epoch, so fileName has to do the local-time
        // conversion itself.
        QCOMPARE(BackupManager::fileName(Timestamp(std::chrono::milliseconds(local.toMSecsSinceEpoch()))), name);
    }

    // Only names in the scheduled pattern take part, ordered by the date in the name, not by list
    // order. With d, b, a, c and keep 2 the two oldest, a and b, go; names such as "ZEM Secret
    // Backup 2024.zip" are never listed.
    void filesToPrune_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("keep");
        QTest::addColumn<QStringList>("pruned");

        const QString a = "ZEM Secret Backup 2024-01-01 10-00.zemsecret";
        const QString b = "ZEM Secret Backup 2024-01-02 10-00.zemsecret";
        const QString c = "ZEM Secret Backup 2024-01-03 10-00.zemsecret";
        const QString d = "ZEM Secret Backup 2025-01-01 09-00.zemsecret";
        QTest::newRow("no more than kept") << QStringList{c, a, b} << 3 << QStringList();
        QTest::newRow("oldest first, in any order") << QStringList{d, b, a, c} << 2 << QStringList{a, b};
        QTest::newRow("other names untouched")
            << QStringList{a, "notes.txt", "Before upgrade.zemsecret", "ZEM Secret Backup 2024.zip", b} << 1
            << QStringList{a};
    }

    void filesToPrune()
    {
        QFETCH(QStringList, names);
        QFETCH(int, keep);
        QFETCH(QStringList, pruned);
        QCOMPARE(BackupManager::filesToPrune(names, keep), pruned);
    }

    // Keep 3 with five scheduled files present: the new one and the two
    // newest old ones remain; files named otherwise are never touched.
    void scheduledBackupPrunesOldFiles()
    {
        Harness h;
        h.addItems(1);
        h.chooseFolderInSettings(Schedule::daily);
        // Set before open() so the manager loads 3 as its keep count.
        h.settings.set("backup.keep", "3");
        const QStringList old{"ZEM Secret Backup 2024-03-01 10-00.zemsecret",
                              "ZEM Secret Backup 2024-03-02 10-00.zemsecret",
                              "ZEM Secret Backup 2024-03-03 10-00.zemsecret",
                              "ZEM Secret Backup 2024-03-04 10-00.zemsecret",
                              "ZEM Secret Backup 2024-03-05 10-00.zemsecret"};
        const QStringList others{"Before upgrade.zemsecret", "notes.txt"};
        for (const QString& name : old + others)
            QVERIFY(writeText(h.folder.filePath(name), "earlier"));
        BackupManager& manager = h.open();
        manager.setSessionPassphrase(SecretBytes::fromText(passphrase));

        const Timestamp now = at(20);
        manager.runScheduledBackupIfDue(now);
        h.tasks.waitForDone();

        QCOMPARE(manager.lastError(), QString());
        // Five old plus one new with keep 3 leaves old[3], old[4] and the new file; sorted because
        // filesIn returns names in order.
        QStringList expected = others + QStringList{old[3], old[4], BackupManager::fileName(now)};
        expected.sort();
        QCOMPARE(filesIn(h.folder.path()), expected);
    }

    // A failed scheduled backup leaves every earlier file as it was (one of
    // the same name included) and says why.
    void failedScheduledBackupKeepsEarlierFiles_data()
    {
        QTest::addColumn<bool>("sealerFails");
        QTest::addColumn<QString>("error");
        QTest::newRow("a value does not open") << true << "opening refused by the test";
        QTest::newRow("the file can't be written") << false << "Can't write";
    }

    void failedScheduledBackupKeepsEarlierFiles()
    {
        QFETCH(bool, sealerFails);
        QFETCH(QString, error);

        Harness h;
        h.addItems(2);
        h.chooseFolderInSettings(Schedule::daily);
        const Timestamp last = at(19, 9);
        h.settings.set("backup.lastAt", lastAtText(last));
        const Timestamp now = at(20, 9);
        const QString earlier = "ZEM Secret Backup 2024-03-01 10-00.zemsecret";
        QVERIFY(writeText(h.folder.filePath(earlier), "earlier"));
        const QString sameName = BackupManager::fileName(now);
        // The file already there under the new backup's name must still hold "same minute" after
        // the failed run, so a failure never leaves the target overwritten.
        if (sealerFails) {
            QVERIFY(writeText(h.folder.filePath(sameName), "same minute"));
            // Counts are reset first so that failOpenAt counts only the opens made by this backup.
            h.fixture.sealer->resetCounts();
            h.fixture.sealer->failOpenAt = 2;
        } else {
            // Something that is no file sits where the backup should go.
            QVERIFY(QDir(h.folder.path()).mkdir(sameName));
        }
        const QStringList before = filesIn(h.folder.path());
        BackupManager& manager = h.open();
        manager.setSessionPassphrase(SecretBytes::fromText(passphrase));

        manager.runScheduledBackupIfDue(now);
        h.tasks.waitForDone();

        // Only the start is compared; the message may carry more detail after it.
        QVERIFY2(manager.lastError().startsWith(error), qPrintable(manager.lastError()));
        QCOMPARE(filesIn(h.folder.path()), before);
        QCOMPARE(readText(h.folder.filePath(earlier)), QByteArray("earlier"));
        if (sealerFails)
            QCOMPARE(readText(h.folder.filePath(sameName)), QByteArray("same minute"));
        // The failed run leaves the stored last backup time and the message unchanged.
        QCOMPARE(manager.lastBackupAt(), std::optional(last));
        QCOMPARE(manager.lastMessage(), QString());
    }

    void loadFallsBackOnBadValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");

        const QVariant off = QVariant::fromValue(Schedule::off);
        // An empty key stores nothing. The keep count accepts only offered values: 7 falls back to
        // 5 while 10 is kept; "+3" parses as 3, but " 3" with a leading space falls back.
        QTest::newRow("keep absent") << "" << "" << QByteArray("keepCount") << QVariant(5);
        QTest::newRow("keep 7") << "backup.keep" << "7" << QByteArray("keepCount") << QVariant(5);
        QTest::newRow("keep 10") << "backup.keep" << "10" << QByteArray("keepCount") << QVariant(10);
        QTest::newRow("keep +3") << "backup.keep" << "+3" << QByteArray("keepCount") << QVariant(3);
        QTest::newRow("keep ' 3'") << "backup.keep" << " 3" << QByteArray("keepCount") << QVariant(5);
        QTest::newRow("schedule absent") << "" << "" << QByteArray("schedule") << off;
        // Schedule text is matched exactly and is case-sensitive, so "hourly" and "Daily" both
        // load as off.
        QTest::newRow("schedule hourly") << "backup.schedule" << "hourly" << QByteArray("schedule") << off;
        QTest::newRow("schedule Daily") << "backup.schedule" << "Daily" << QByteArray("schedule") << off;
        QTest::newRow("schedule weekly")
            << "backup.schedule" << "weekly" << QByteArray("schedule") << QVariant::fromValue(Schedule::weekly);
        QTest::newRow("last absent") << "" << "" << QByteArray("lastBackupAt") << QVariant(QDateTime());
        QTest::newRow("last not a number")
            << "backup.lastAt" << "yesterday" << QByteArray("lastBackupAt") << QVariant(QDateTime());
        // Fractional seconds are kept to the millisecond: "1710927015.25" loads as 1710927015250
        // ms.
        QTest::newRow("last with fraction")
            << "backup.lastAt" << "1710927015.25" << QByteArray("lastBackupAt")
            << QVariant(QDateTime::fromMSecsSinceEpoch(1710927015250, Qt::LocalTime));
        QTest::newRow("last whole") << "backup.lastAt" << "1710927015.0" << QByteArray("lastBackupAt")
                                    << QVariant(QDateTime::fromMSecsSinceEpoch(1710927015000, Qt::LocalTime));
        // A folder that doesn't exist, or a relative path, loads as an empty folder name.
        QTest::newRow("folder gone") << "backup.folderBookmark" << "/nonexistent/Backups"
                                     << QByteArray("folderName") << QVariant(QString());
        QTest::newRow("folder relative")
            << "backup.folderBookmark" << "Backups" << QByteArray("folderName") << QVariant(QString());
    }

    void loadFallsBackOnBadValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);

        Harness h;
        if (!key.isEmpty())
            h.settings.set(key.toStdString(), stored.toStdString());
        // Read through Qt's property system by name, so each row's property must be one the
        // manager declares, and the QVariant types must match, for example Schedule wrapped with
        // fromValue.
        QCOMPARE(h.open().property(property.constData()), value);
    }

    void scheduleAndKeepAreSavedWhenTheyChange()
    {
        Harness h;
        BackupManager& manager = h.open();
        QSignalSpy scheduleSpy(&manager, &BackupManager::scheduleChanged);
        QSignalSpy keepSpy(&manager, &BackupManager::keepCountChanged);

        // Setting the same schedule twice emits and saves once; keep count 7 is not an offered
        // value and is dropped, just as it is when loaded.
        manager.setSchedule(Schedule::weekly);
        manager.setSchedule(Schedule::weekly);
        manager.setKeepCount(10);
        manager.setKeepCount(7); // not offered: ignored

        QCOMPARE(scheduleSpy.count(), 1);
        QCOMPARE(keepSpy.count(), 1);
        QCOMPARE(h.settings.get("backup.schedule"), std::optional<std::string>("weekly"));
        QCOMPARE(h.settings.get("backup.keep"), std::optional<std::string>("10"));
        // A new manager built from the stored settings sees both saved values.
        QCOMPARE(h.open().schedule(), Schedule::weekly);
        QCOMPARE(h.manager->keepCount(), 10);
    }

    void chosenFolderIsKept()
    {
        Harness h;
        BackupManager& manager = h.open();
        // A cancelled choice stores nothing, and the later successful choice emits
        // folderNameChanged exactly once.
        h.dialogs.folder = std::nullopt; // the user cancels first
        manager.chooseFolder();
        QVERIFY(!h.settings.get("backup.folderBookmark"));

        const QString chosen = h.folder.filePath("Backups");
        QVERIFY(QDir().mkpath(chosen));
        h.dialogs.folder = chosen;
        QSignalSpy nameSpy(&manager, &BackupManager::folderNameChanged);
        manager.chooseFolder();

        // The chooser was shown twice, each time with the same button label.
        QCOMPARE(h.dialogs.folderLabels, QStringList({"Use This Folder", "Use This Folder"}));
        QCOMPARE(h.settings.get("backup.folderBookmark"), std::optional(chosen.toStdString()));
        QCOMPARE(manager.folderName(), QStringLiteral("Backups"));
        QCOMPARE(nameSpy.count(), 1);
        QCOMPARE(h.open().folderName(), QStringLiteral("Backups"));
    }

    // A manual export writes where the user chose (replacing what was
    // there), owner-only, and reports the file's item count.
    void manualExportReportsItsItemCount()
    {
        Harness h;
        h.addItems(12);
        const Timestamp now = at(20, 9, 30, 15, 250);
        h.fixture.clock.set(now);
        const QString path = h.folder.filePath("vault.zemsecret");
        QVERIFY(writeText(path, "an older export"));
        // The old file is made group- and world-readable first, so finding 0600 afterwards shows
        // the export set the permissions itself.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));
        h.dialogs.saveLocation = path;
        BackupManager& manager = h.open();
        QSignalSpy busySpy(&manager, &BackupManager::busyChanged);

        manager.exportNow(SecretBytes::fromText(passphrase));
        // exportNow returns before the work is done, already reporting busy; the spy then sees
        // exactly two changes, on and off.
        QVERIFY(manager.isBusy());
        h.tasks.waitForDone();

        QCOMPARE(busySpy.count(), 2);
        QCOMPARE(manager.isBusy(), false);
        QCOMPARE(h.dialogs.proposedNames, QStringList{BackupManager::fileName(now)});
        QVERIFY(h.dialogs.nameFilters.constFirst().contains("(*.zemsecret)"));
        QCOMPARE(manager.lastError(), QString());
        QCOMPARE(manager.lastMessage(), QStringLiteral("Exported 12 items to vault.zemsecret."));
        QCOMPARE(modeOf(path), 0600u);
        const QByteArray file = readText(path);
        // The item count is read back from the written file's header, without the passphrase.
        const auto header =
            BackupCrypto::readHeader(std::span(reinterpret_cast<const std::uint8_t*>(file.constData()), file.size()));
        QCOMPARE(header.itemCount, std::int64_t(12));
        QCOMPARE(manager.lastBackupAt(), std::optional(now));
        QCOMPARE(h.settings.get("backup.lastAt"), std::optional<std::string>("1710927015.25"));
    }

    void cancelledSaveChangesNothing()
    {
        Harness h;
        BackupManager& manager = h.open();
        // No save location is scripted here; the test expects exportNow to return at once without
        // going busy, writing a file or recording a backup.
        manager.exportNow(SecretBytes::fromText(passphrase));
        QCOMPARE(manager.isBusy(), false);
        QCOMPARE(filesIn(h.folder.path()), QStringList());
        QVERIFY(!manager.lastBackupAt());
    }

    // Cancelled before it got going: no file, the earlier one as it was,
    // nothing reported.
    void cancelledExportLeavesNoFile()
    {
        Harness h;
        h.addItems(3);
        const QString path = h.folder.filePath("vault.zemsecret");
        QVERIFY(writeText(path, "an older export"));
        h.dialogs.saveLocation = path;
        BackupManager& manager = h.open();

        // Order matters: the gate holds the worker, the export queues behind it, cancel() runs
        // before it starts, and only then is the gate opened.
        std::promise<void> gate = h.holdWork();
        manager.exportNow(SecretBytes::fromText(passphrase));
        manager.cancel();
        gate.set_value();
        h.tasks.waitForDone();

        // No value was opened, so the cancelled export never began reading secrets.
        QCOMPARE(h.fixture.sealer->opens.load(), 0);
        QCOMPARE(readText(path), QByteArray("an older export"));
        QCOMPARE(filesIn(h.folder.path()), QStringList{"vault.zemsecret"});
        QCOMPARE(manager.lastError(), QString());
        QCOMPARE(manager.lastMessage(), QString());
        QVERIFY(!manager.lastBackupAt());
        QVERIFY(!manager.isBusy());
    }

    // The export's progress counts the values opened, and goes back to
    // nothing when it is over.
    void exportShowsItsProgress()
    {
        Harness h;
        h.addItems(3);
        h.dialogs.saveLocation = h.folder.filePath("vault.zemsecret");
        BackupManager& manager = h.open();
        QList<QPair<qint64, qint64>> seen;
        connect(&manager, &BackupManager::progressChanged, this,
                [&] { seen.append({manager.progressDone(), manager.progressTotal()}); });

        manager.exportNow(SecretBytes::fromText(passphrase));
        h.tasks.waitForDone();

        QCOMPARE(manager.lastError(), QString());
        QVERIFY(seen.size() >= 2);
        // The second-to-last report shows all three values opened; the last one resets to 0 of 0
        // when the export ends.
        QCOMPARE(seen.at(seen.size() - 2), (QPair<qint64, qint64>(3, 3)));
        QCOMPARE(seen.constLast(), (QPair<qint64, qint64>(0, 0)));
    }

    // A backup imported into the vault it came from brings nothing new.
    void importIntoTheSourceVaultSkipsEveryItem()
    {
        Harness h;
        const auto ids = populate(h.fixture.vault, h.fixture.clock);
        const QString path = h.folder.filePath("vault.zemsecret");
        h.dialogs.saveLocation = path;
        h.dialogs.fileToOpen = path;
        BackupManager& manager = h.open();
        manager.exportNow(SecretBytes::fromText(passphrase));
        h.tasks.waitForDone();
        // value() throws if no backup was recorded, which fails the test here.
        const Timestamp exportedAt = manager.lastBackupAt().value();
        const auto tables = dumpTables(h.fixture.database);

        // Picking reads only the header from the chosen file, so the item count is known before
        // any passphrase is given.
        const auto choice = manager.pickImportFile();
        QVERIFY(choice);
        QCOMPARE(choice->path, path);
        QCOMPARE(choice->header.itemCount, std::int64_t(ids.size()));

        manager.importFile(choice->path, SecretBytes::fromText(passphrase), BackupMode::merge);
        h.tasks.waitForDone();

        QCOMPARE(manager.lastError(), QString());
        // Every imported item matches one already in the vault and counts as skipped; the database
        // dump before and after is identical.
        QCOMPARE(manager.lastMessage(),
                 QStringLiteral("Imported 0 items, skipped %1 that were newer here.").arg(ids.size()));
        QVERIFY(dumpTables(h.fixture.database) == tables);
        // Importing does not move the recorded last backup time.
        QCOMPARE(manager.lastBackupAt(), std::optional(exportedAt));

        // A wrong passphrase fails even in replace mode and leaves every table as it was.
        manager.importFile(choice->path, SecretBytes::fromText("not the passphrase"), BackupMode::replace);
        h.tasks.waitForDone();
        QCOMPARE(manager.lastError(), QStringLiteral("Wrong passphrase, or the file is damaged."));
        QVERIFY(dumpTables(h.fixture.database) == tables);
    }

    void cancelledImportChangesNothing()
    {
        Harness h;
        h.addItems(2);
        const QString path = h.folder.filePath("vault.zemsecret");
        h.dialogs.saveLocation = path;
        BackupManager& manager = h.open();
        manager.exportNow(SecretBytes::fromText(passphrase));
        h.tasks.waitForDone();
        QVERIFY(manager.lastError().isEmpty());
        // One more item is added after the export, so a replace import that went through would
        // visibly change the tables.
        h.addItems(1);
        const auto tables = dumpTables(h.fixture.database);
        // Kept to check that the cancelled import leaves the last message as the export set it.
        const QString exported = manager.lastMessage();

        std::promise<void> gate = h.holdWork();
        manager.importFile(path, SecretBytes::fromText(passphrase), BackupMode::replace);
        manager.cancel();
        gate.set_value();
        h.tasks.waitForDone();

        QVERIFY(dumpTables(h.fixture.database) == tables);
        QCOMPARE(manager.lastError(), QString());
        QCOMPARE(manager.lastMessage(), exported);
    }

    void payloadProblemsNameTheirPlaces_data()
    {
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("expected");
        using Problem = BackupPayloadError::Problem;
        // Each problem names its place in the payload; for repeats the earlier place comes first
        // in the message, and slots run 0 to 5.
        QTest::newRow("unreadable")
            << int(Problem::unreadable) << "items[3].item.kind" << QString()
            << QStringLiteral("The backup's contents could not be read (items[3].item.kind).");
        QTest::newRow("repeated item")
            << int(Problem::repeatedItem) << "items[4].item.id" << "items[1].item.id"
            << QStringLiteral("The backup holds two items with one id (items[1].item.id and items[4].item.id).");
        QTest::newRow("slot out of range")
            << int(Problem::slotOutOfRange) << "items[0].secrets[2].slot" << QString()
            << QStringLiteral("The backup's value at items[0].secrets[2].slot is in a history slot that does "
                              "not exist (only 0 to 5).");
        QTest::newRow("repeated slot")
            << int(Problem::repeatedSlot) << "items[0].secrets[2]" << "items[0].secrets[0]"
            << QStringLiteral("The backup holds two values for one field and slot (items[0].secrets[0] and "
                              "items[0].secrets[2]).");
    }

    void payloadProblemsNameTheirPlaces()
    {
        QFETCH(int, problem);
        QFETCH(QString, where);
        QFETCH(QString, earlier);
        QFETCH(QString, expected);
        // The data column holds an int, so it is cast back to the Problem enum here.
        const BackupPayloadError error(where.toStdString(), BackupPayloadError::Problem(problem),
                                       earlier.toStdString());
        QCOMPARE(BackupManager::describe(error), expected);
        // The core's own message says the same in English.
        QCOMPARE(QString::fromUtf8(error.what()), expected);
    }

    void pickingSomethingElseSaysSo()
    {
        Harness h;
        const QString path = h.folder.filePath("notes.zemsecret");
        // A JSON file with a format field but no backup header is still rejected as not a backup.
        QVERIFY(writeText(path, "{\"format\": \"zemsecret\"}\n"));
        h.dialogs.fileToOpen = path;
        BackupManager& manager = h.open();

        QVERIFY(!manager.pickImportFile());
        QCOMPARE(manager.lastError(), QStringLiteral("That is not a Quillvane backup file."));

        // A language switch writes the message again in the new language.
        QSignalSpy errorChanged(&manager, &BackupManager::lastErrorChanged);
        // (installTranslator() tells the application only once its event
        // loop runs, which a test's does not.)
        const auto languageChanged = [] {
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
        };
        // Lives on the stack, so it is removed again before it goes out of scope.
        MarkingTranslator translator;
        QCoreApplication::installTranslator(&translator);
        languageChanged();
        QCOMPARE(manager.lastError(), QStringLiteral("[vi] That is not a Quillvane backup file."));
        QCoreApplication::removeTranslator(&translator);
        languageChanged();
        QCOMPARE(manager.lastError(), QStringLiteral("That is not a Quillvane backup file."));
        // Each language change rewrites the error text and emits once: one change adding the
        // prefix, one removing it.
        QCOMPARE(errorChanged.count(), 2);
    }

    // Whole days in the local calendar: last evening is 0 days ago this
    // morning, and a full week is 7.
    void daysSinceLastBackup_data()
    {
        // Measured from 2024-03-20 20:00 local; the counts match whole 24-hour spans elapsed: 12 h
        // gives 0, 24 h gives 1, a week less a minute gives 6, a full week gives 7.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qint64>("days");
        const QDate day(2024, 3, 20);
        QTest::newRow("next morning") << QDateTime(day.addDays(1), QTime(8, 0), Qt::LocalTime) << qint64(0);
        QTest::newRow("a day later") << QDateTime(day.addDays(1), QTime(20, 0), Qt::LocalTime) << qint64(1);
        QTest::newRow("a minute short of a week")
            << QDateTime(day.addDays(7), QTime(19, 59), Qt::LocalTime) << qint64(6);
        QTest::newRow("a week") << QDateTime(day.addDays(7), QTime(20, 0), Qt::LocalTime) << qint64(7);
    }

    void daysSinceLastBackup()
    {
        QFETCH(QDateTime, now);
        QFETCH(qint64, days);
        const auto timestamp = [](const QDateTime& t) {
            return Timestamp(std::chrono::milliseconds(t.toMSecsSinceEpoch()));
        };
        Harness h;
        // With no last backup stored, there is no day count.
        QVERIFY(!h.open().daysSinceLastBackup(timestamp(now)));
        h.settings.set("backup.lastAt",
                       lastAtText(timestamp(QDateTime(QDate(2024, 3, 20), QTime(20, 0), Qt::LocalTime))));

        // A new manager loads the time stored just above.
        QCOMPARE(h.open().daysSinceLastBackup(timestamp(now)), std::optional(days));
    }

    void lockingForgetsTheSessionPassphrase()
    {
        Harness h;
        BackupManager& manager = h.open();
        QSignalSpy spy(&manager, &BackupManager::hasSessionPassphraseChanged);
        manager.setSessionPassphrase(SecretBytes::fromText(passphrase));
        QVERIFY(manager.hasSessionPassphrase());

        // Clearing twice emits only once: one signal for the set, one for the first clear.
        manager.clearSessionPassphrase();
        manager.clearSessionPassphrase();

        QVERIFY(!manager.hasSessionPassphrase());
        QCOMPARE(spy.count(), 2);
    }
};

// Runs with a core application only; the language-change event is sent to that instance.
QTEST_GUILESS_MAIN(BackupManagerTest)
#include "BackupManagerTest.moc"
