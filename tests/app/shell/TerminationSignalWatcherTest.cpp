#include "shell/TerminationSignalWatcher.h"

#include <QEventLoop>
#include <QTimer>
#include <QtTest>

#include <csignal>

using namespace quillvane;

class TerminationSignalWatcherTest : public QObject
{
    Q_OBJECT

private slots:
    // The only test here: once the application has been told to exit, no
    // later event loop of this process would run.
    void sigtermEndsEveryRunningEventLoop()
    {
        TerminationSignalWatcher watcher;
        QEventLoop outer;
        QEventLoop inner; // stands for a modal dialog's loop
        bool innerReturned = false;
        QTimer::singleShot(0, &outer, [&] {
            QTimer::singleShot(0, [] { ::raise(SIGTERM); });
            inner.exec();
            innerReturned = true;
        });
        QTimer::singleShot(30000, &outer, [&] { outer.exit(42); });

        QCOMPARE(outer.exec(), 0);
        QVERIFY(innerReturned);
    }
};

QTEST_GUILESS_MAIN(TerminationSignalWatcherTest)
#include "TerminationSignalWatcherTest.moc"
