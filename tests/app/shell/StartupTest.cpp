#include "AppTestSupport.h"

#include "shell/AppDatabaseLocation.h"
#include "shell/AppDelegate.h"
#include "shell/AppServices.h"
#include "shell/QuillvaneApp.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace quillvane;
using namespace quillvane::testing;

// Opening the vault database at launch, and the launch step that follows.
class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_temporary = std::make_unique<QTemporaryDir>();
        QVERIFY(m_temporary->isValid());
    }

    void firstLaunchCreatesTheDirectoryAndTheDatabase()
    {
        const QString path = AppDatabaseLocation::pathIn(directory().filePath(QStringLiteral("new/share")));
        AppServices services(AppServices::Config{path});

        QVERIFY2(!services.startupFailure(), qPrintable(services.startupFailure().value_or(QString())));
        QVERIFY(containsAll(tablesIn(path), vaultTables()));
        // Metadata is not for other users' eyes, whatever the umask.
        QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());

        RecordingAlertPresenter alerts;
        MainWindow window;
        AppDelegate delegate(services, alerts, window);
        QCOMPARE(delegate.didFinishLaunching(), std::nullopt);
        QVERIFY(alerts.shown.empty());
        QVERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("Quillvane"));
    }

    void anExistingVaultOpensAgain()
    {
        const QString path = directory().filePath(QStringLiteral("zem-secret.db"));
        { AppServices first(AppServices::Config{path}); }
        AppServices second(AppServices::Config{path});
        QVERIFY2(!second.startupFailure(), qPrintable(second.startupFailure().value_or(QString())));
    }

    void unopenableDatabase_data()
    {
        QTest::addColumn<QString>("fileName");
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
        if (contents.isNull()) {
            QVERIFY(writeFile(directory().filePath(QStringLiteral("occupied")), "a file"));
        } else {
            QVERIFY(writeFile(path, contents));
        }

        AppServices services(AppServices::Config{path});

        QVERIFY(services.startupFailure());
        const QString prefix = QStringLiteral("Can't open the vault database at %1: ").arg(path);
        const QString& failure = *services.startupFailure();
        QVERIFY2(failure.startsWith(prefix), qPrintable(failure));
        QVERIFY2(failure.size() > prefix.size(), "the error description is missing");
        // The substitute is a working database with the same schema.
        QVERIFY(services.database().dbQueue());
        // The user's file is left exactly as it was.
        if (!contents.isNull()) {
            QCOMPARE(readFile(path), contents);
        }

        RecordingAlertPresenter alerts;
        MainWindow window;
        AppDelegate delegate(services, alerts, window);
        const std::optional<int> exitStatus = delegate.didFinishLaunching();

        QVERIFY(exitStatus.has_value());
        QVERIFY(*exitStatus != 0);
        QCOMPARE(alerts.shown.size(), std::size_t(1));
        QCOMPARE(alerts.shown[0].messageText, QStringLiteral("Quillvane can't open the vault"));
        QCOMPARE(alerts.shown[0].informativeText, failure);
        QCOMPARE(alerts.shown[0].quitButtonText, QStringLiteral("Quit"));
        QVERIFY(!window.isVisible());
        QVERIFY(alerts.visibleWindows.isEmpty());
    }

    // The whole launch as main() runs it, with the database at its real
    // location under XDG_DATA_HOME.
    void launchWithAnUnreadableVaultAlertsInTheChosenLanguageAndQuits()
    {
        const QString dataHome = directory().filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(dataHome));
        const QString path = dataHome + QStringLiteral("/zem-secret.db");
        QVERIFY(writeFile(path, notADatabase()));
        const EnvironmentOverride xdg("XDG_DATA_HOME", dataHome);
        QSettings defaults(directory().filePath(QStringLiteral("quillvane.conf")), QSettings::IniFormat);
        defaults.setValue(QStringLiteral("languagePreference"), QStringLiteral("vi"));

        RecordingAlertPresenter alerts;
        const int exitStatus = QuillvaneApp(defaults, alerts).run();

        QVERIFY(exitStatus != 0);
        QCOMPARE(alerts.shown.size(), std::size_t(1));
        QCOMPARE(alerts.shown[0].messageText, QStringLiteral("Quillvane không mở được kho bí mật"));
        QCOMPARE(alerts.shown[0].quitButtonText, QStringLiteral("Thoát"));
        // The failure text itself is never translated.
        QVERIFY(alerts.shown[0].informativeText.startsWith(
            QStringLiteral("Can't open the vault database at %1: ").arg(path)));
        QVERIFY(alerts.visibleWindows.isEmpty());
    }

    void launchOnAFreshAccountShowsTheMainWindow()
    {
        const QString dataHome = directory().filePath(QStringLiteral("fresh/.local/share"));
        const EnvironmentOverride xdg("XDG_DATA_HOME", dataHome);
        QSettings defaults(directory().filePath(QStringLiteral("quillvane.conf")), QSettings::IniFormat);

        QStringList shownWindows;
        QTimer::singleShot(0, qApp, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible()) {
                    shownWindows << widget->windowTitle();
                }
            }
            QApplication::quit();
        });
        RecordingAlertPresenter alerts;
        const int exitStatus = QuillvaneApp(defaults, alerts).run();

        QCOMPARE(exitStatus, 0);
        QVERIFY(alerts.shown.empty());
        QCOMPARE(shownWindows, QStringList{QStringLiteral("Quillvane")});
        QVERIFY(containsAll(tablesIn(dataHome + QStringLiteral("/zem-secret.db")), vaultTables()));
    }

private:
    // Sets an environment variable for one test and restores it after.
    class EnvironmentOverride
    {
    public:
        EnvironmentOverride(const char* name, const QString& value)
            : m_name(name)
            , m_saved(qgetenv(name))
        {
            qputenv(name, QFile::encodeName(value));
        }
        ~EnvironmentOverride()
        {
            if (m_saved.isNull()) {
                qunsetenv(m_name);
            } else {
                qputenv(m_name, m_saved);
            }
        }

    private:
        const char* m_name;
        QByteArray m_saved;
    };

    std::unique_ptr<QTemporaryDir> m_temporary;
    QDir directory() const { return QDir(m_temporary->path()); }
};

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
