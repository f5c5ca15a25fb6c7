/*
 * Tests the launch path, which opens the vault database and then the TPM vault key when
 * AppServices is constructed and reports the first failure through startupFailure().
 * AppDelegate::didFinishLaunching() then either shows the main window or shows one alert and
 * returns an exit status. QuillvaneApp::run() is the whole launch with the language taken from
 * settings. One swtpm and the machine-TPM probe are set up once per run; each test gets a fresh
 * temporary directory and InMemoryKeychain. prepare() arranges a KeySetup case and
 * expectAlertAndNoWindow() checks the delegate step after a failure.
 */
#include "AppTestSupport.h"
#include "InMemoryKeychain.h"

#include "custody/TpmSealer.h"
#include "shell/AppDatabaseLocation.h"
#include "shell/AppDelegate.h"
#include "shell/AppServices.h"
#include "shell/QuillvaneApp.h"
#include "shell/SoftwareTpm.h"
#include "support/Swtpm.h"
#include "ui/AppTrayIcon.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <memory>

using namespace quillvane;
using namespace quillvane::testing;

namespace {

// What stands between the launch and a usable vault key.
enum class KeySetup {
    usable,             // a TPM and a keyring that work
    noTpm,              // nothing at the kernel's TPM device
    silentTpm,          // a configured TPM where nothing answers
    foreignBlob,        // the keychain holds the key of another TPM
    damagedBlob,        // the keychain holds bytes that are no key
    unreadableKeychain, // the keyring cannot be read
    unwritableKeychain, // a new key's blob cannot be stored
};

// Compared whole, not by prefix: the no-TPM failure carries no custody detail, unlike the other
// key failures.
const QString noTpmText = QStringLiteral(
    "This computer has no TPM 2.0 security chip that Quillvane can use. Quillvane keeps its vault key in that chip.");
// Each key-step failure other than no TPM begins with this, followed by the custody error's own
// text.
const QString keyFailurePrefix = QStringLiteral("Can't access the TPM master key: ");

// Injected as the keychain's read failure by prepare(); its what() text must reach the alert
// unchanged, even in Vietnamese.
const KeychainStoreError lockedKeyring(KeychainStoreError::Reason::locked, "The keyring stayed locked.");
// Injected as the keychain's write failure, so reading succeeds but storing a newly created blob
// fails.
const KeychainStoreError refusedWrite(KeychainStoreError::Reason::unhandledStatus,
                                      "The Secret Service refused to store the vault key.");

} // namespace

// Lets KeySetup serve as a QTest data column through addColumn<KeySetup>() and QFETCH.
Q_DECLARE_METATYPE(KeySetup)

// Opening the vault database and the vault key at launch, and the launch
// step that follows. The key lives in a private swtpm; its blob in memory.
class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, so every test shares one swtpm and one probe of the machine's own TPM.
    void initTestCase()
    {
        QVERIFY(m_tpmState.isValid());
        m_tpm = std::make_unique<Swtpm>(fsPath(m_tpmState.filePath(QStringLiteral("tpm"))));
        // Whether this machine's own TPM device is missing, which the
        // "no TPM" cases need.
        m_machineHasNoTpm = TpmDevice(TpmDevice::defaultTcti).probe().status == TpmProbe::Status::absent;
    }

    // Runs before each test function and each data row. A new keychain object means counts and a
    // stored blob from an earlier test never carry over, while the shared swtpm keeps its state.
    void init()
    {
        m_temporary = std::make_unique<QTemporaryDir>();
        QVERIFY(m_temporary->isValid());
        m_keychain = std::make_shared<InMemoryKeychain>();
    }

    void firstLaunchCreatesTheDatabaseAndTheKey()
    {
        // "new/share" does not exist in the fresh directory, so this also checks that the
        // database's parent directories are created.
        const QString path = AppDatabaseLocation::pathIn(directory().filePath(QStringLiteral("new/share")));
        AppServices services(config(path));

        // QVERIFY2 prints the failure text when there is one.
        QVERIFY2(!services.startupFailure(), qPrintable(services.startupFailure().value_or(QString())));
        QVERIFY(containsAll(tablesIn(path), vaultTables()));
        // Metadata is not for other users' eyes, whatever the umask.
        QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
        // A new TPM key, its blob stored once, and the vault sealing with it.
        QCOMPARE(m_keychain->writes, 1);
        // The written blob is the one the sealer holds, so a later launch loads this same key.
        QVERIFY(m_keychain->blob);
        QVERIFY(services.tpmSealer());
        QVERIFY(services.tpmSealer()->keyBlob() == *m_keychain->blob);
        QCOMPARE(services.tpmSealer()->configuration().reuseDuration, 30.0);

        RecordingAlertPresenter alerts;
        MainWindow window;
        AppTrayIcon tray;
        // Builds the launch step on these services, as a normal launch would after construction.
        AppDelegate delegate(services, alerts, window, tray);
        // No exit status means the application keeps running instead of quitting.
        QCOMPARE(delegate.didFinishLaunching(), std::nullopt);
        QVERIFY(alerts.shown.empty());
        QVERIFY(window.isVisible());
        // Qt shows the application's display name on its own: the name is
        // never in the title twice.
        QCOMPARE(window.windowTitle(), QString());
    }

    // Checks that a second launch on the same path and keychain loads the stored key and creates
    // nothing.
    void aSecondLaunchLoadsTheStoredKeyAndCreatesNothing()
    {
        const QString path = directory().filePath(QStringLiteral("zem-secret.db"));
        std::vector<std::uint8_t> firstBlob;
        P256PublicKey::Uncompressed firstKey{};
        {
            // Scoped so the first services are destroyed before the second are built, as with two
            // separate launches.
            AppServices first(config(path));
            QVERIFY(first.tpmSealer());
            firstBlob = first.tpmSealer()->keyBlob();
            firstKey = first.tpmSealer()->publicKey().uncompressed();
        }
        AppServices second(config(path));

        QVERIFY2(!second.startupFailure(), qPrintable(second.startupFailure().value_or(QString())));
        // Still the one write from the first launch: the second launch stored nothing.
        QCOMPARE(m_keychain->writes, 1);
        QVERIFY(second.tpmSealer());
        // The same blob and the same public key show the key was loaded, not made again.
        QVERIFY(second.tpmSealer()->keyBlob() == firstBlob);
        QVERIFY(second.tpmSealer()->publicKey().uncompressed() == firstKey);
    }

    void unopenableDatabase_data()
    {
        QTest::addColumn<QString>("fileName");
        // A null QByteArray marks the row whose parent path is taken by a regular file. An empty
        // but non-null value would still be written.
        QTest::addColumn<QByteArray>("contents"); // written first when not null

        QTest::newRow("a file that is not an SQLite database") << "zem-secret.db" << notADatabase();
        // The parent is a regular file, so nothing can be created there.
        QTest::newRow("a path that cannot hold a file") << "occupied/zem-secret.db" << QByteArray();
    }

    void unopenableDatabase()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, contents);
        const QString path = directory().filePath(fileName);
        // For the null row, a regular file named "occupied" makes "occupied/zem-secret.db"
        // impossible to create.
        if (contents.isNull()) {
            QVERIFY(writeFile(directory().filePath(QStringLiteral("occupied")), "a file"));
        } else {
            QVERIFY(writeFile(path, contents));
        }

        AppServices services(config(path));

        QVERIFY(services.startupFailure());
        // The path is part of the message, so the user sees which file failed.
        const QString prefix = QStringLiteral("Can't open the vault database at %1: ").arg(path);
        const QString failure = *services.startupFailure();
        QVERIFY2(failure.startsWith(prefix), qPrintable(failure));
        // The SQLite or filesystem description must follow the prefix.
        QVERIFY2(failure.size() > prefix.size(), "the error description is missing");
        // The substitute is a working database with the same schema.
        QVERIFY(services.database().dbQueue());
        // The user's file is left exactly as it was.
        if (!contents.isNull()) {
            // Compared byte for byte with what was written before the launch.
            QCOMPARE(readFile(path), contents);
        }
        expectAlertAndNoWindow(services, failure);
    }

    void keyFailure_data()
    {
        QTest::addColumn<KeySetup>("setup");
        QTest::addColumn<QString>("expectedDetail"); // null: the no-TPM text
        // Whether the keychain should have been read at all. This is false where the TPM step
        // fails before the keychain is asked.
        QTest::addColumn<bool>("keychainTouched");

        // A null detail makes keyFailure() compare the whole text with noTpmText.
        QTest::newRow("no TPM") << KeySetup::noTpm << QString() << false;
        QTest::newRow("a TPM that does not answer")
            << KeySetup::silentTpm << QStringLiteral("No TPM answered at") << false;
        QTest::newRow("a key blob from another TPM")
            << KeySetup::foreignBlob << QStringLiteral("another TPM") << true;
        QTest::newRow("a damaged key blob") << KeySetup::damagedBlob << QStringLiteral("damaged") << true;
        // The expected detail is the injected error's own text, passed through unchanged.
        QTest::newRow("a keyring that stays locked")
            << KeySetup::unreadableKeychain << QString::fromUtf8(lockedKeyring.what()) << true;
        QTest::newRow("a keyring that refuses the new blob")
            << KeySetup::unwritableKeychain << QString::fromUtf8(refusedWrite.what()) << true;
    }

    void keyFailure()
    {
        QFETCH(KeySetup, setup);
        QFETCH(QString, expectedDetail);
        QFETCH(bool, keychainTouched);
        // The device comes from prepare(), not config(), because some cases need a device other
        // than the shared swtpm.
        const std::optional<TpmDevice> device = prepare(setup);
        // prepare() gives nothing only when the no-TPM case cannot be shown on this machine.
        if (!device) {
            QSKIP("this machine has a TPM at the kernel's device");
        }
        // Snapshot taken after prepare() has planted any foreign or damaged blob, so the check
        // below proves the launch left it alone.
        const std::optional<std::vector<std::uint8_t>> storedBefore = m_keychain->blob;

        AppServices services(AppServices::Config{directory().filePath(QStringLiteral("zem-secret.db")), *device,
                                                 m_keychain, {}, nullptr});

        QVERIFY(services.startupFailure());
        const QString failure = *services.startupFailure();
        if (expectedDetail.isNull()) {
            QCOMPARE(failure, noTpmText);
        } else {
            QVERIFY2(failure.startsWith(keyFailurePrefix), qPrintable(failure));
            // Only the part after the prefix is searched, so the prefix cannot satisfy the match.
            QVERIFY2(failure.mid(keyFailurePrefix.size()).contains(expectedDetail), qPrintable(failure));
        }
        QVERIFY(!services.tpmSealer());
        // Stays false even for the swtpm-backed setups once the key step has failed.
        QVERIFY(!services.runsOnSoftwareTpm());
        // Without a usable TPM the keychain is not even asked.
        QCOMPARE(m_keychain->reads > 0, keychainTouched);
        // A stored blob is never replaced: values sealed to it would be lost.
        QVERIFY(m_keychain->blob == storedBefore);
        expectAlertAndNoWindow(services, failure);
    }

    // Mixes a working setup with failing ones: whatever the key case, a bad database must end the
    // launch first.
    void aDatabaseFailureStopsBeforeTheKeyStep_data()
    {
        QTest::addColumn<KeySetup>("setup");
        QTest::newRow("a usable TPM") << KeySetup::usable;
        QTest::newRow("no TPM") << KeySetup::noTpm;
        QTest::newRow("a key blob from another TPM") << KeySetup::foreignBlob;
        QTest::newRow("a keyring that stays locked") << KeySetup::unreadableKeychain;
    }

    void aDatabaseFailureStopsBeforeTheKeyStep()
    {
        QFETCH(KeySetup, setup);
        const std::optional<TpmDevice> device = prepare(setup);
        if (!device) {
            QSKIP("this machine has a TPM at the kernel's device");
        }
        const QString path = directory().filePath(QStringLiteral("zem-secret.db"));
        // A file that is not a database, so the database step fails on the first try.
        QVERIFY(writeFile(path, notADatabase()));

        AppServices services(AppServices::Config{path, *device, m_keychain, {}, nullptr});

        QVERIFY(services.startupFailure());
        const QString failure = *services.startupFailure();
        QVERIFY2(failure.startsWith(QStringLiteral("Can't open the vault database at %1: ").arg(path)),
                 qPrintable(failure));
        // Nothing of the key step ran: no keychain read or write, no TPM key.
        QCOMPARE(m_keychain->reads, 0);
        // Together with the read count, this shows the keychain was never asked.
        QCOMPARE(m_keychain->writes, 0);
        QVERIFY(!services.tpmSealer());
        expectAlertAndNoWindow(services, failure);
    }

    // The whole launch as main() runs it, with the database at its real
    // location under XDG_DATA_HOME.
    void launchWithAnUnreadableVaultAlertsInTheChosenLanguageAndQuits()
    {
        // The database's real location is this directory's zem-secret.db once XDG_DATA_HOME points
        // here.
        const QString dataHome = directory().filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(dataHome));
        const QString path = dataHome + QStringLiteral("/zem-secret.db");
        QVERIFY(writeFile(path, notADatabase()));
        // Restored when the test returns, so later tests see the original value.
        const EnvironmentOverride xdg("XDG_DATA_HOME", dataHome);
        // An INI file in the temporary directory stands in for the application's settings.
        QSettings defaults(directory().filePath(QStringLiteral("quillvane.conf")), QSettings::IniFormat);
        defaults.setValue(QStringLiteral("languagePreference"), QStringLiteral("vi"));

        RecordingAlertPresenter alerts;
        // Uses the working shared swtpm, so only the database can fail.
        const int exitStatus = QuillvaneApp(defaults, alerts, m_tpm->device(), m_keychain).run();

        QVERIFY(exitStatus != 0);
        QCOMPARE(alerts.shown.size(), std::size_t(1));
        // Only the alert's own wording is translated to the chosen language.
        QCOMPARE(alerts.shown[0].messageText, QStringLiteral("Quillvane không mở được kho bí mật"));
        QCOMPARE(alerts.shown[0].quitButtonText, QStringLiteral("Thoát"));
        // The failure text itself is never translated.
        QVERIFY(alerts.shown[0].informativeText.startsWith(
            QStringLiteral("Can't open the vault database at %1: ").arg(path)));
        QVERIFY(alerts.visibleWindows.isEmpty());
    }

    void launchWithAKeyFailureAlertsInTheChosenLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<KeySetup>("setup");
        QTest::addColumn<QString>("expectedFailure");

        // Same text for both languages: only the surrounding prefix is translated.
        const QString locked = QString::fromUtf8(lockedKeyring.what());
        QTest::newRow("en, no TPM") << "en" << KeySetup::noTpm << noTpmText;
        QTest::newRow("vi, no TPM")
            << "vi" << KeySetup::noTpm
            << QStringLiteral("Máy tính này không có chip bảo mật TPM 2.0 nào mà Quillvane dùng được. "
                              "Quillvane giữ khóa của kho bí mật trong chip đó.");
        // English: the fixed prefix followed by the keychain error's text.
        QTest::newRow("en, locked keyring") << "en" << KeySetup::unreadableKeychain << keyFailurePrefix + locked;
        // The custody error's own sentence stays as the system wrote it.
        QTest::newRow("vi, locked keyring")
            << "vi" << KeySetup::unreadableKeychain
            << QStringLiteral("Không truy cập được khóa chủ trong TPM: ") + locked;
    }

    void launchWithAKeyFailureAlertsInTheChosenLanguage()
    {
        QFETCH(QString, language);
        QFETCH(KeySetup, setup);
        QFETCH(QString, expectedFailure);
        const std::optional<TpmDevice> device = prepare(setup);
        if (!device) {
            QSKIP("this machine has a TPM at the kernel's device");
        }
        // Points the database at a fresh, unused location, so the database step succeeds and the
        // key step is what fails.
        const EnvironmentOverride xdg("XDG_DATA_HOME", directory().filePath(QStringLiteral("data")));
        QSettings defaults(directory().filePath(QStringLiteral("quillvane.conf")), QSettings::IniFormat);
        defaults.setValue(QStringLiteral("languagePreference"), language);

        RecordingAlertPresenter alerts;
        const int exitStatus = QuillvaneApp(defaults, alerts, *device, m_keychain).run();

        QVERIFY(exitStatus != 0);
        QCOMPARE(alerts.shown.size(), std::size_t(1));
        // Compared whole: the translated prefix or no-TPM sentence, plus any untranslated detail.
        QCOMPARE(alerts.shown[0].informativeText, expectedFailure);
        QVERIFY(alerts.visibleWindows.isEmpty());
    }

    void launchWithASoftwareTpmShowsTheTryOutWindow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expectedTitle");
        QTest::newRow("en") << "en" << QStringLiteral("try-out: software TPM");
        QTest::newRow("vi") << "vi" << QStringLiteral("dùng thử: TPM phần mềm");
    }

    void launchWithASoftwareTpmShowsTheTryOutWindow()
    {
        QFETCH(QString, language);
        QFETCH(QString, expectedTitle);
        // A fresh data home with no database, so the launch creates one.
        const QString dataHome = directory().filePath(QStringLiteral("fresh/.local/share"));
        const EnvironmentOverride xdg("XDG_DATA_HOME", dataHome);
        QSettings defaults(directory().filePath(QStringLiteral("quillvane.conf")), QSettings::IniFormat);
        defaults.setValue(QStringLiteral("languagePreference"), language);

        QStringList shownWindows;
        // A zero-delay timer fires only once run() has entered its event loop, after the launch
        // has shown its windows. It records the visible top-level titles and quits so run()
        // returns.
        QTimer::singleShot(0, qApp, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible()) {
                    shownWindows << widget->windowTitle();
                }
            }
            // This quit makes run() return 0 instead of blocking the test.
            QApplication::quit();
        });
        RecordingAlertPresenter alerts;
        const int exitStatus = QuillvaneApp(defaults, alerts, m_tpm->device(), m_keychain).run();

        QCOMPARE(exitStatus, 0);
        QVERIFY(alerts.shown.empty());
        // Exactly one visible window, titled as a try-out because the shared device is a swtpm.
        QCOMPARE(shownWindows, QStringList{expectedTitle});
        QVERIFY(containsAll(tablesIn(dataHome + QStringLiteral("/zem-secret.db")), vaultTables()));
        // The launch created and stored one new key.
        QCOMPARE(m_keychain->writes, 1);
    }

    void softwareTpmIsToldFromTheTcti_data()
    {
        QTest::addColumn<QString>("tcti");
        QTest::addColumn<bool>("isSoftware");

        // By these rows, only swtpm and mssim names count as software. For example,
        // "device:/dev/swtpm0" has the name "device" and gives false.
        QTest::newRow("kernel resource manager") << "device:/dev/tpmrm0" << false;
        QTest::newRow("device without options") << "device" << false;
        QTest::newRow("access broker") << "tabrmd:bus_name=com.intel.tss2.Tabrmd" << false;
        // Only the TCTI's name counts, not where its options point.
        QTest::newRow("a device node named after swtpm") << "device:/dev/swtpm0" << false;
        QTest::newRow("swtpm") << "swtpm:host=127.0.0.1,port=2321" << true;
        QTest::newRow("swtpm without options") << "swtpm" << true;
        QTest::newRow("reference simulator") << "mssim:host=localhost,port=2321" << true;
        // A name given as a library file still counts when it is the swtpm TCTI's file.
        QTest::newRow("swtpm by library file") << "libtss2-tcti-swtpm.so.0:port=2321" << true;
    }

    void softwareTpmIsToldFromTheTcti()
    {
        QFETCH(QString, tcti);
        QFETCH(bool, isSoftware);
        // Only the TCTI string is checked: no TPM is contacted.
        QCOMPARE(isSoftwareTpm(TpmDevice(tcti.toStdString())), isSoftware);
    }

private:
    // Sets up the TPM and keychain for `setup` and returns the device to
    // launch with; nothing when this machine cannot show that case.
    std::optional<TpmDevice> prepare(KeySetup setup)
    {
        switch (setup) {
        case KeySetup::usable:
            return m_tpm->device();
        case KeySetup::noTpm:
            if (!m_machineHasNoTpm) {
                return std::nullopt;
            }
            // The kernel's default TCTI, which the probe in initTestCase() found without a device.
            return TpmDevice(TpmDevice::defaultTcti);
        case KeySetup::silentTpm: {
            // Started in the test's directory, then stopped. Its device is returned after the
            // object is destroyed at the block's end, so the TCTI points where nothing answers.
            Swtpm gone(fsPath(directory().filePath(QStringLiteral("gone-tpm"))));
            gone.stop();
            return gone.device();
        }
        case KeySetup::foreignBlob: {
            const Swtpm other(fsPath(directory().filePath(QStringLiteral("other-tpm"))));
            InMemoryKeychain otherKeychain;
            // The blob is made by another swtpm with a scratch keychain, then planted in the
            // test's keychain while the launch uses the shared swtpm.
            m_keychain->blob = TpmSealer::loadOrCreateKeyBlob(otherKeychain, other.device());
            return m_tpm->device();
        }
        case KeySetup::damagedBlob:
            // Bytes that no TPM can load as a key blob.
            m_keychain->blob = std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'k', 'e', 'y'};
            return m_tpm->device();
        case KeySetup::unreadableKeychain:
            m_keychain->readFailure = lockedKeyring;
            return m_tpm->device();
        case KeySetup::unwritableKeychain:
            // Reading succeeds, so the launch creates a key and fails on storing its blob.
            m_keychain->writeFailure = refusedWrite;
            return m_tpm->device();
        }
        // Reached only for a value outside the enumerators.
        return std::nullopt;
    }

    // The launch step after a startup failure: the alert, then quit, and no
    // window on screen at any point.
    static void expectAlertAndNoWindow(AppServices& services, const QString& failure)
    {
        RecordingAlertPresenter alerts;
        MainWindow window;
        AppTrayIcon tray;
        AppDelegate delegate(services, alerts, window, tray);
        // A value here means the application should quit with that status.
        const std::optional<int> exitStatus = delegate.didFinishLaunching();

        QVERIFY(exitStatus.has_value());
        QVERIFY(*exitStatus != 0);
        QCOMPARE(alerts.shown.size(), std::size_t(1));
        // English, since no language was chosen for these services.
        QCOMPARE(alerts.shown[0].messageText, QStringLiteral("Quillvane can't open the vault"));
        QCOMPARE(alerts.shown[0].informativeText, failure);
        QCOMPARE(alerts.shown[0].quitButtonText, QStringLiteral("Quit"));
        QVERIFY(!window.isVisible());
        QVERIFY(alerts.visibleWindows.isEmpty());
    }

    // Always uses the shared swtpm; tests needing another device build their Config directly.
    AppServices::Config config(const QString& databasePath) const
    {
        return {databasePath, m_tpm->device(), m_keychain, {}, nullptr};
    }

    // encodeName converts with the filesystem encoding, as the OS expects for paths.
    static std::filesystem::path fsPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

    // Sets an environment variable for one test and restores it after.
    class EnvironmentOverride
    {
    public:
        // The value is saved before it is overwritten, so the destructor can restore it.
        EnvironmentOverride(const char* name, const QString& value)
            : m_name(name)
            , m_saved(qgetenv(name))
        {
            qputenv(name, QFile::encodeName(value));
        }
        ~EnvironmentOverride()
        {
            // A null saved value means the variable was unset, so it is removed again rather than
            // set to empty.
            if (m_saved.isNull()) {
                qunsetenv(m_name);
            } else {
                qputenv(m_name, m_saved);
            }
        }

    private:
        // Not copied: callers pass string literals, which outlive the object.
        const char* m_name;
        QByteArray m_saved;
    };

    // Declared before m_tpm, so it is destroyed after the swtpm whose state it holds.
    QTemporaryDir m_tpmState;
    std::unique_ptr<Swtpm> m_tpm;
    bool m_machineHasNoTpm = false;
    // Replaced in each init(); resetting the pointer removes the previous test's directory.
    std::unique_ptr<QTemporaryDir> m_temporary;
    // Shared with each AppServices and QuillvaneApp a test builds, so the test can read the counts
    // and blob they left.
    std::shared_ptr<InMemoryKeychain> m_keychain;
    QDir directory() const { return QDir(m_temporary->path()); }
};

// QTEST_MAIN creates a QApplication, which the window, tray and top-level widget checks need.
QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
