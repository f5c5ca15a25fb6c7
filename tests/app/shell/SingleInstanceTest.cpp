// One Quillvane per session: a second launch of the real binary hands its
// arguments to the first over a private session bus and ends.

#include "shell/SingleInstance.h"
#include "support/PrivateBus.h"
#include "support/TemporaryDirectory.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

using namespace quillvane;
using namespace quillvane::testing;

class SingleInstanceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The bus lives for the whole test case, and cleanup shuts it down before removing its
        // directory.
        m_dir = std::make_unique<TemporaryDirectory>("quillvane-instance");
        m_bus = std::make_unique<PrivateBus>(m_dir->path());
    }

    void cleanupTestCase()
    {
        m_bus.reset();
        m_dir.reset();
    }

    void aSecondLaunchHandsItsArgumentsToTheFirstAndEnds_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("window") << QStringList{};
        QTest::newRow("quick search") << QStringList{QStringLiteral("--quick-search")};
    }

    void aSecondLaunchHandsItsArgumentsToTheFirstAndEnds()
    {
        QFETCH(QStringList, arguments);
        SingleInstance first(m_bus->connection());
        // This process claims the instance first, so the launched binary finds it taken.
        QCOMPARE(first.claimOrHandOver({}), SingleInstance::Role::first);
        QSignalSpy activations(&first, &SingleInstance::activationRequested);

        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points the child at the private bus instead of the real session bus.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromStdString(m_bus->address()));
        // The offscreen platform lets the GUI binary start without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Never this machine's vault, should the hand-over fail.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((m_dir->path() / "data").string()));
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(QUILLVANE_BINARY), arguments);
        QVERIFY(second.waitForStarted());
        // The call is answered by this process's event loop.
        QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, 10000);
        // The child may already have ended, otherwise the test waits for it.
        QVERIFY(second.state() == QProcess::NotRunning || second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // The signal's first argument carries the second launch's arguments unchanged.
        QCOMPARE(activations.at(0).at(0).toStringList(), arguments);
    }

    void withoutABusItRunsAlone()
    {
        // A connection looked up by a name that was never opened is not connected, so there is no
        // bus to claim on.
        SingleInstance alone(QDBusConnection(QStringLiteral("no such connection")));
        QVERIFY(!alone.isAvailable());
        QCOMPARE(alone.claimOrHandOver({}), SingleInstance::Role::alone);
    }

private:
    std::unique_ptr<TemporaryDirectory> m_dir;
    std::unique_ptr<PrivateBus> m_bus;
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
