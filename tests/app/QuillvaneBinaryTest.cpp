// GLib's headers first: they use `signals` as a name, which Qt defines as
// a keyword.
#include <libsecret/secret.h>

#include "AppTestSupport.h"

#include "custody/KeychainStore.h"
#include "support/SessionBus.h"
#include "support/Swtpm.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <filesystem>

using namespace quillvane;
using namespace quillvane::testing;

// Starts the real `quillvane` binary on the offscreen platform with its data
// directory in a temporary folder, its TPM a private swtpm and its keyring a
// private gnome-keyring. The binary ends like any desktop session ends it:
// with SIGTERM, which it turns into an orderly exit.
class QuillvaneBinaryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.isValid());
        const std::filesystem::path services = QFile::encodeName(m_services.path()).toStdString();
        m_tpm = std::make_unique<Swtpm>(services / "tpm");
        m_bus = std::make_unique<SessionBus>(services / "keyring", SessionBus::Keyring::gnomeKeyring);
        // This process reads the same keyring to see what the binary stored.
        m_bus->useForThisProcess();
    }

    void cleanupTestCase()
    {
        // Before the bus goes: GLib ends a process whose session bus closes.
        secret_service_disconnect();
        m_bus.reset();
        m_tpm.reset();
    }

    void init()
    {
        KeychainStore().deleteMasterKeyBlob();
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        m_dataHome = m_home->filePath(QStringLiteral("data"));
    }

    void cleanup()
    {
        if (m_process) {
            m_process->kill();
            m_process->waitForFinished();
        }
        m_process.reset();
    }

    void unreadableVaultEndsWithAFailureStatus()
    {
        QVERIFY(QDir().mkpath(m_dataHome));
        const QString path = m_dataHome + QStringLiteral("/zem-secret.db");
        QVERIFY(writeFile(path, notADatabase()));

        startAndTerminate();

        QCOMPARE(m_process->exitStatus(), QProcess::NormalExit);
        QVERIFY2(m_process->exitCode() != 0, "the alert was answered with a success status");
        QCOMPARE(readFile(path), notADatabase());
    }

    void freshAccountCreatesTheVaultAndRunsHardened()
    {
        startAndTerminate([this] {
            // While it runs: no core file can be written, not even by
            // raising the soft limit.
            QFile limits(QStringLiteral("/proc/%1/limits").arg(m_process->processId()));
            QVERIFY(limits.open(QIODevice::ReadOnly));
            const QByteArray text = limits.readAll();
            QVERIFY2(text.contains(QByteArrayLiteral("Max core file size        0                    0")),
                     text.constData());
        });

        QCOMPARE(m_process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_process->exitCode(), 0);
        QVERIFY(containsAll(tablesIn(m_dataHome + QStringLiteral("/zem-secret.db")), vaultTables()));
        // The new vault key's blob is in the keyring for the next launch.
        QVERIFY(KeychainStore().readMasterKeyBlob().has_value());
    }

    // Started over ssh or from a service: one line that says why, and a
    // status of our own, not Qt's abort.
    void withoutADisplayItSaysSoAndExits()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(QString::fromLatin1(name));
        }
        environment.insert(QStringLiteral("HOME"), m_home->path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dataHome);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUILLVANE_BINARY), {});
        QVERIFY(process.waitForFinished(30000));

        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 3);
        const QByteArray error = process.readAllStandardError();
        QVERIFY2(error.startsWith("quillvane: Quillvane needs a graphical session") && error.count('\n') == 1,
                 error.constData());
        QVERIFY(!QFile::exists(m_dataHome + QStringLiteral("/zem-secret.db")));
    }

private:
    // Starts the binary, waits until it has installed its SIGTERM handler,
    // runs `whileRunning`, then sends SIGTERM and waits for the exit.
    void startAndTerminate(const std::function<void()>& whileRunning = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home->path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dataHome);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QString::fromLatin1(TpmDevice::environmentVariable), QString::fromStdString(m_tpm->tcti()));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromStdString(m_bus->address()));
        m_process = std::make_unique<QProcess>();
        m_process->setProcessEnvironment(environment);
        m_process->setProcessChannelMode(QProcess::ForwardedChannels);
        m_process->start(QStringLiteral(QUILLVANE_BINARY), {});
        QVERIFY(m_process->waitForStarted());

        // Once the handler is installed, a SIGTERM waits for the next event
        // loop to run (the main one, or the modal alert's), so it ends the
        // launch wherever the launch has got to, never half-way.
        QTRY_VERIFY_WITH_TIMEOUT(catchesSigterm(), 30000);
        if (whileRunning) {
            whileRunning();
        }
        m_process->terminate();
        QVERIFY(m_process->waitForFinished(30000));
    }

    // Reads the caught-signals mask from /proc/<pid>/status.
    bool catchesSigterm() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_process->processId()));
        if (!status.open(QIODevice::ReadOnly)) {
            return false;
        }
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("SigCgt:")) {
                bool ok = false;
                const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
                return ok && (mask & (1ULL << (SIGTERM - 1)));
            }
        }
        return false;
    }

    QTemporaryDir m_services;
    std::unique_ptr<Swtpm> m_tpm;
    std::unique_ptr<SessionBus> m_bus;
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_dataHome;
    std::unique_ptr<QProcess> m_process;
};

QTEST_GUILESS_MAIN(QuillvaneBinaryTest)
#include "QuillvaneBinaryTest.moc"
