/*
 * Checks that mainThreadScheduler posts tasks to the application's thread instead of running them
 * inline, that it keeps their order, and that tasks still pending when the context object dies are
 * dropped and release what they captured.
 */
#include "services/MainThreadScheduler.h"

#include <QCoreApplication>
#include <QThread>
#include <QtTest>

#include <memory>
#include <thread>
#include <vector>

using namespace quillvane;

class MainThreadSchedulerTest : public QObject
{
    Q_OBJECT

private slots:
    void tasksFromAWorkerRunOnTheMainThreadInOrder()
    {
        QObject context;
        const ObservationScheduler schedule = mainThreadScheduler(&context);
        std::vector<int> order;
        std::vector<QThread*> threads;

        std::thread worker([&] {
            for (int i = 0; i < 3; ++i) {
                // i is captured by value; order and threads are captured by reference and are only
                // touched when the task runs on the main thread.
                schedule([&order, &threads, i] {
                    order.push_back(i);
                    threads.push_back(QThread::currentThread());
                });
            }
        });
        // Joining first guarantees that all three tasks were posted before the checks.
        worker.join();

        // Posted, not run inline.
        QVERIFY(order.empty());
        // QTRY_COMPARE spins the event loop until the posted tasks are delivered.
        QTRY_COMPARE(order.size(), std::size_t(3));
        QCOMPARE(order, (std::vector<int>{0, 1, 2}));
        for (QThread* thread : threads) {
            QCOMPARE(thread, QCoreApplication::instance()->thread());
        }
    }

    void tasksPendingWhenTheContextDiesAreDropped()
    {
        auto context = std::make_unique<QObject>();
        const ObservationScheduler schedule = mainThreadScheduler(context.get());
        int runs = 0;
        schedule([&runs] { ++runs; });
        // One task is posted before the context dies and one after; the count of 0 shows that
        // neither runs.
        context.reset();
        schedule([&runs] { ++runs; });

        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(runs, 0);
    }

    void theTaskIsReleasedWhenDropped()
    {
        auto context = std::make_unique<QObject>();
        const ObservationScheduler schedule = mainThreadScheduler(context.get());
        auto captured = std::make_shared<int>(0);
        std::weak_ptr<int> watch = captured;
        schedule([captured = std::move(captured)] { ++*captured; });
        context.reset();
        QCoreApplication::sendPostedEvents();
        // The lambda held the only shared_ptr, so an expired weak_ptr shows that the dropped task
        // was destroyed, not kept.
        QVERIFY(watch.expired());
    }
};

QTEST_GUILESS_MAIN(MainThreadSchedulerTest)
#include "MainThreadSchedulerTest.moc"
