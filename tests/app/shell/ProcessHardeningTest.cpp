/*
 * Calls disableCoreDumpsAndTracing, where an empty returned text means success. It then checks
 * through getrlimit and prctl that the core size limit is zero and the process is not dumpable.
 */
#include "shell/ProcessHardening.h"

#include <QtTest>

#include <sys/prctl.h>
#include <sys/resource.h>

using namespace quillvane;

class ProcessHardeningTest : public QObject
{
    Q_OBJECT

private slots:
    void noCoreDumpsAndNoTracing()
    {
        QCOMPARE(QString::fromStdString(disableCoreDumpsAndTracing()), QString());

        rlimit core{};
        QCOMPARE(::getrlimit(RLIMIT_CORE, &core), 0);
        QCOMPARE(core.rlim_cur, rlim_t(0));
        // The hard limit too, so the process cannot raise it back.
        QCOMPARE(core.rlim_max, rlim_t(0));
        QCOMPARE(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
    }
};

QTEST_GUILESS_MAIN(ProcessHardeningTest)
#include "ProcessHardeningTest.moc"
