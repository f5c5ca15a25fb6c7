/*
 * Tests the XDG autostart entry: where its folder is found, that enable writes a desktop entry
 * once, that disable removes only our own entry, how the program path is quoted in Exec, which
 * existing entries count as on, and that a failure is thrown as an Error carrying a message. Most
 * tests hand the constructor a temporary folder. The tests that use the default location set HOME
 * and XDG_CONFIG_HOME around the call and reset them straight after. The helpers read and write
 * whole files and pick out the Exec line.
 */
#include "services/LoginItemManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillvane;

namespace {

// A file that cannot be opened reads as empty, so a missing entry compares as empty text.
QByteArray readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the whole text was written.
bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The Exec line of an entry's text.
QString execLine(const QByteArray& text)
{
    // The first Exec= line wins, and it is returned whole with its prefix; with no such line the
    // result is empty.
    for (const QByteArray& line : text.split('\n'))
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line);
    return {};
}

} // namespace

class LoginItemManagerTest : public QObject
{
    Q_OBJECT

private slots:
    // The autostart folder of the desktop's configuration, wherever
    // XDG_CONFIG_HOME points (a relative one does not count).
    void autostartFolderFollowsXdgConfigHome_data()
    {
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<QString>("folder"); // under the temporary home
        QTest::newRow("set") << QByteArray("/elsewhere/config") << "/elsewhere/config/autostart";
        // "HOME" is a placeholder that the test replaces with the temporary home before comparing.
        QTest::newRow("unset") << QByteArray() << "HOME/.config/autostart";
        // A relative XDG_CONFIG_HOME is ignored, so the result is the same as when it is unset.
        QTest::newRow("relative") << QByteArray("config") << "HOME/.config/autostart";
    }

    void autostartFolderFollowsXdgConfigHome()
    {
        QFETCH(QByteArray, configHome);
        QFETCH(QString, folder);
        QTemporaryDir home;
        // HOME is saved and restored; XDG_CONFIG_HOME is simply unset afterwards rather than
        // restored.
        const QByteArray savedHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        if (configHome.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", configHome);

        const QString found = LoginItemManager::defaultAutostartDirectory();

        // Restored before QCOMPARE, because a failing comparison returns from the function and
        // would skip the reset.
        qputenv("HOME", savedHome);
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(found, QString(folder).replace("HOME", home.path()));
    }

    // On: an entry starting this very binary, written once; off: gone, and
    // off again is no error.
    void enableAndDisableTheEntry()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        // The variable is unset right after construction, and entryPath still lies under config,
        // so the location is fixed when the object is built.
        LoginItemManager loginItem = LoginItemManager::forThisApplication();
        qunsetenv("XDG_CONFIG_HOME");
        const QString entry = config.filePath("autostart/quillvane.desktop");
        QCOMPARE(loginItem.entryPath(), entry);
        QVERIFY(!loginItem.isEnabled());
        loginItem.disable(); // nothing there: no error

        QCOMPARE(loginItem.enable(), false);
        QVERIFY(loginItem.isEnabled());
        const QByteArray text = readText(entry);
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nType=Application\n"));
        QVERIFY(text.contains("\nName=Quillvane\n"));
        // Exec names the running test binary, quoted.
        QCOMPARE(execLine(text), "Exec=\"" + QCoreApplication::applicationFilePath() + "\"");

        // A second enable writes nothing: a note added since stays.
        QVERIFY(writeText(entry, text + "# kept\n"));
        // The added note survives a second enable, so enable leaves an entry that is already ours
        // as it is.
        QCOMPARE(loginItem.enable(), false);
        QCOMPARE(readText(entry), text + "# kept\n");

        loginItem.disable();
        QVERIFY(!QFile::exists(entry));
        QVERIFY(!loginItem.isEnabled());
        // A second disable with nothing left raises no error.
        loginItem.disable();
    }

    // The path is quoted as the Desktop Entry Specification asks, and read
    // back as the same program.
    void execQuotesThePath_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/quillvane" << "Exec=\"/usr/bin/quillvane\"";
        QTest::newRow("space") << "/opt/Quill vane/quillvane" << "Exec=\"/opt/Quill vane/quillvane\"";
        // In the file this is Exec="/opt/a\\"b\\$c\\`d/quillvane": each of ", $ and ` gets a
        // backslash, and that backslash is doubled again by the string escaping of the entry
        // format.
        QTest::newRow("quote and dollar") << "/opt/a\"b$c`d/quillvane"
                                      << "Exec=\"/opt/a\\\\\"b\\\\$c\\\\`d/quillvane\"";
        // One backslash becomes four in the file: quoting makes two, and string escaping doubles
        // them.
        QTest::newRow("backslash") << "/opt/a\\b/quillvane" << "Exec=\"/opt/a\\\\\\\\b/quillvane\"";
        // A percent sign is doubled so it is not read as a field code.
        QTest::newRow("percent") << "/opt/100%/quillvane" << "Exec=\"/opt/100%%/quillvane\"";
    }

    void execQuotesThePath()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QTemporaryDir config;
        // The autostart folder does not exist yet, so enable must create it.
        LoginItemManager loginItem(config.filePath("autostart"), program);

        loginItem.enable();

        QCOMPARE(execLine(readText(loginItem.entryPath())), exec);
        QVERIFY(loginItem.isEnabled());
    }

    // Only our own entry, not hidden, counts as on; disable leaves any other
    // entry alone and enable replaces it with ours.
    void onlyOurVisibleEntryIsOn_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("on");
        const QByteArray ours = "Exec=\"/usr/bin/quillvane\"\n";
        QTest::newRow("ours") << "[Desktop Entry]\nType=Application\n" + ours << true;
        // An unquoted Exec naming the same program also counts as ours.
        QTest::newRow("ours, unquoted") << QByteArray("[Desktop Entry]\nExec=/usr/bin/quillvane\n") << true;
        QTest::newRow("hidden") << "[Desktop Entry]\n" + ours + "Hidden=true\n" << false;
        QTest::newRow("hidden=false") << "[Desktop Entry]\n" + ours + "Hidden=false\n" << true;
        QTest::newRow("another program")
            << QByteArray("[Desktop Entry]\nExec=\"/home/me/old/quillvane\"\n") << false;
        // The same Exec under a group other than [Desktop Entry] does not count.
        QTest::newRow("other group") << "[Desktop Action New]\n" + ours << false;
    }

    void onlyOurVisibleEntryIsOn()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, on);
        QTemporaryDir config;
        // The folder here is the temporary directory itself, so the entry file can be written
        // directly.
        LoginItemManager loginItem(config.path(), "/usr/bin/quillvane");
        QVERIFY(writeText(loginItem.entryPath(), text));

        QCOMPARE(loginItem.isEnabled(), on);
        if (!on) {
            loginItem.disable();
            // disable leaves an entry it does not count as ours unchanged, byte for byte; enable
            // then replaces it with ours.
            QCOMPARE(readText(loginItem.entryPath()), text);
            loginItem.enable();
            QVERIFY(loginItem.isEnabled());
        }
    }

    void failureComesBackAsText()
    {
        QTemporaryDir config;
        // A file where the autostart folder should be.
        QVERIFY(writeText(config.filePath("autostart"), "not a folder"));
        LoginItemManager loginItem(config.filePath("autostart"), "/usr/bin/quillvane");

        try {
            loginItem.enable();
            // Reached only if enable did not throw.
            QFAIL("enable() succeeded");
        } catch (const LoginItemManager::Error& error) {
            // The message must name the path that failed.
            QVERIFY(error.message().contains(config.filePath("autostart")));
        }
        QVERIFY(!loginItem.isEnabled());
    }
};

QTEST_GUILESS_MAIN(LoginItemManagerTest)
#include "LoginItemManagerTest.moc"
