/*
 * Checks BackgroundTasks::run(context, work, done): the work's value or exception reaches done as
 * an Outcome, on the main thread, and done is skipped once the context object is gone. Each test
 * builds its own BackgroundTasks and uses a plain QObject as the context, then calls waitForDone()
 * before checking, so the completion has been delivered by then.
 */
#include "common/BackgroundTasks.h"

#include "models/SecretBytes.h"

#include <QCoreApplication>
#include <QThread>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace quillvane;

class BackgroundTasksTest : public QObject
{
    Q_OBJECT

private slots:
    // The work runs off the main thread; its value (move-only here) comes
    // back on the main thread, as an event, never inline.
    void valueComesBackOnTheMainThread()
    {
        BackgroundTasks tasks;
        QObject context;
        QThread* workThread = nullptr;
        QThread* doneThread = nullptr;
        std::string delivered;

        tasks.run(
            &context,
            [&workThread, secret = SecretBytes::fromText("s3cret")]() mutable {
                workThread = QThread::currentThread();
                return std::move(secret);
            },
            [&](Outcome<SecretBytes> outcome) {
                doneThread = QThread::currentThread();
                delivered = outcome.valueOrThrow().string();
            });
        QVERIFY(delivered.empty());
        tasks.waitForDone();

        QCOMPARE(delivered, std::string("s3cret"));
        QVERIFY(workThread != QCoreApplication::instance()->thread());
        QCOMPARE(doneThread, QCoreApplication::instance()->thread());
    }

    void errorComesBackAsFailure()
    {
        BackgroundTasks tasks;
        QObject context;
        bool failed = false;
        // The thrown runtime_error does not escape run() or waitForDone(); it arrives in done as
        // an Outcome whose succeeded() is false.
        tasks.run(
            &context, []() -> int { throw std::runtime_error("no"); },
            [&](Outcome<int> outcome) { failed = !outcome.succeeded(); });
        tasks.waitForDone();
        QVERIFY(failed);
    }

    // A screen that went away while its work ran is not called back.
    void goneContextIsNotCalledBack()
    {
        BackgroundTasks tasks;
        auto context = std::make_unique<QObject>();
        bool called = false;
        tasks.run(context.get(), [] {}, [&](Outcome<void>) { called = true; });
        // Destroyed before waitForDone(), so any delivery still pending finds its context gone.
        context.reset();
        tasks.waitForDone();
        QVERIFY(!called);
    }
};

QTEST_GUILESS_MAIN(BackgroundTasksTest)
#include "BackgroundTasksTest.moc"
