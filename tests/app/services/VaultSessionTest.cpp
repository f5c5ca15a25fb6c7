#include "common/BackgroundTasks.h"
#include "data/AppDatabase.h"
#include "doubles/FakeSystemClipboard.h"
#include "doubles/ScriptedSealer.h"
#include "domain/SecretVault.h"
#include "services/ClipboardService.h"
#include "services/VaultSession.h"

#include <QSignalSpy>
#include <QtTest>

#include <chrono>
#include <memory>

using namespace quillvane;
using namespace std::chrono_literals;
using Answer = testing::ScriptedSealer::Answer;

Q_DECLARE_METATYPE(Answer)

namespace {

// A session over a vault whose prompt the test answers, with a clock that
// moves one second at every reading.
struct SessionRig
{
    SessionRig()
    {
        session.onUnlock().push_back([this] { ++unlockHooksRun; });
        session.onLock().push_back([this] { ++lockHooksRun; });
    }
    // Before the members go: no worker may stay blocked on a prompt.
    ~SessionRig() { sealer->dismissAll(); }

    // One attempt, answered, awaited.
    void unlockAnswering(Answer answer)
    {
        QSignalSpy finished(&session, &VaultSession::unlockFinished);
        session.unlock();
        QVERIFY(sealer->answer(answer));
        QVERIFY(finished.wait(5000));
    }

    std::shared_ptr<testing::ScriptedSealer> sealer = std::make_shared<testing::ScriptedSealer>();
    SecretVault vault{AppDatabase::inMemory(), sealer};
    testing::FakeSystemClipboard systemClipboard;
    ClipboardService clipboard{systemClipboard, [] { return 45; }, [] { return 0ms; }};
    Timestamp now{std::chrono::seconds(1'700'000'000)};
    BackgroundTasks tasks;
    VaultSession session{vault, clipboard, tasks, [this] { return now += 1s; }};
    int unlockHooksRun = 0;
    int lockHooksRun = 0;
};

} // namespace

class VaultSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void startsLocked()
    {
        SessionRig rig;
        QVERIFY(rig.session.isLocked());
        QVERIFY(!rig.session.lockedAt());
        QVERIFY(rig.session.lastUnlockError().isEmpty());
        QVERIFY(!rig.session.unlockInProgress());
    }

    // Attempts one after another, each answered at the prompt.
    void attempts_data()
    {
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("unlockHooks");

        const QString refused = QStringLiteral("Authentication failed: wrong password.");
        QTest::newRow("confirmed") << QList{Answer::confirm} << false << QString() << 1;
        QTest::newRow("refused") << QList{Answer::refuse} << true << refused << 0;
        QTest::newRow("dismissed, silently") << QList{Answer::dismiss} << true << QString() << 0;
        QTest::newRow("refused, then confirmed clears the message")
            << QList{Answer::refuse, Answer::confirm} << false << QString() << 1;
        QTest::newRow("refused, then dismissed clears the message")
            << QList{Answer::refuse, Answer::dismiss} << true << QString() << 0;
        QTest::newRow("unlocking while unlocked runs the hooks again")
            << QList{Answer::confirm, Answer::confirm} << false << QString() << 2;
    }

    void attempts()
    {
        QFETCH(QList<Answer>, answers);
        QFETCH(bool, locked);
        QFETCH(QString, message);
        QFETCH(int, unlockHooks);

        SessionRig rig;
        QSignalSpy stateChanges(&rig.session, &VaultSession::stateChanged);
        std::optional<Timestamp> lastSince;
        for (const Answer answer : answers) {
            rig.unlockAnswering(answer);
            QVERIFY(!rig.session.unlockInProgress());
            if (answer == Answer::confirm) {
                // Each success moves `since` to its own time.
                QVERIFY(rig.session.unlockedSince() > lastSince);
                lastSince = rig.session.unlockedSince();
            }
        }
        QCOMPARE(rig.session.isLocked(), locked);
        QCOMPARE(rig.session.lastUnlockError(), message);
        QCOMPARE(rig.unlockHooksRun, unlockHooks);
        QCOMPARE(stateChanges.count(), unlockHooks);
        QCOMPARE(rig.sealer->promptsShown(), static_cast<int>(answers.size()));
        QCOMPARE(rig.lockHooksRun, 0);
    }

    // A second unlock while the prompt shows joins the attempt: one prompt,
    // one outcome for both callers.
    void secondUnlockJoinsTheAttemptInFlight()
    {
        SessionRig rig;
        QSignalSpy finished(&rig.session, &VaultSession::unlockFinished);
        QSignalSpy inProgress(&rig.session, &VaultSession::unlockInProgressChanged);

        rig.session.unlock();
        rig.session.unlock();
        QVERIFY(rig.session.unlockInProgress());
        QVERIFY(rig.sealer->answer(Answer::confirm));
        QVERIFY(finished.wait(5000));
        QCOMPARE(rig.sealer->promptsShown(), 1);
        rig.tasks.waitForDone(); // no second outcome is on its way

        QCOMPARE(finished.count(), 1);
        QCOMPARE(inProgress.count(), 2);
        QCOMPARE(rig.unlockHooksRun, 1);
        QVERIFY(!rig.session.isLocked());
    }

    // Locking clears our copy on the clipboard, runs the lock hooks and
    // ends the authentication session, once: a second lock does nothing.
    void lockRunsItsEffectsOnce()
    {
        SessionRig rig;
        rig.unlockAnswering(Answer::confirm);
        rig.clipboard.copy(SecretBytes::fromText("s3cret"));
        QSignalSpy stateChanges(&rig.session, &VaultSession::stateChanged);

        rig.session.lock();
        QVERIFY(rig.session.isLocked());
        QVERIFY(!rig.session.unlockedSince());
        const auto lockedAt = rig.session.lockedAt();
        QVERIFY(lockedAt);
        QVERIFY(rig.systemClipboard.content.empty());
        QVERIFY(!rig.clipboard.isCountingDown());

        rig.systemClipboard.foreignCopy("theirs");
        rig.session.lock();
        rig.tasks.waitForDone();

        QCOMPARE(rig.lockHooksRun, 1);
        QCOMPARE(stateChanges.count(), 1);
        QCOMPARE(rig.session.lockedAt(), lockedAt);
        QCOMPARE(rig.sealer->sessionsEnded(), 1);
        QCOMPARE(rig.systemClipboard.content, std::string("theirs"));
    }

    // Unlocking right after a lock: the end of the old session runs first,
    // so it never withdraws the new attempt's prompt.
    void unlockRightAfterALockPromptsAfresh()
    {
        SessionRig rig;
        rig.unlockAnswering(Answer::confirm);
        QSignalSpy finished(&rig.session, &VaultSession::unlockFinished);

        rig.session.lock();
        rig.session.unlock();
        QTRY_COMPARE_WITH_TIMEOUT(rig.sealer->promptsShown(), 2, 5000);
        QCOMPARE(rig.sealer->sessionsEnded(), 1);
        QVERIFY(rig.sealer->answer(Answer::confirm));
        QVERIFY(finished.wait(5000));

        QVERIFY(!rig.session.isLocked());
        QCOMPARE(rig.sealer->sessionsEnded(), 1);
        QCOMPARE(rig.unlockHooksRun, 2);
    }

    void lockWhileLockedDoesNothing()
    {
        SessionRig rig;
        rig.session.lock();
        rig.tasks.waitForDone();
        QVERIFY(!rig.session.lockedAt());
        QCOMPARE(rig.lockHooksRun, 0);
        QCOMPARE(rig.sealer->sessionsEnded(), 0);
    }

    // A lock while an unlock prompt shows: when the lock withdraws the
    // prompt, the attempt ends silently and the vault stays locked; when
    // the prompt stays and is confirmed, the vault unlocks again.
    void lockDuringAPendingPrompt_data()
    {
        QTest::addColumn<bool>("lockWithdrawsPrompt");
        QTest::addColumn<bool>("lockedAfterwards");
        QTest::addColumn<int>("unlockHooks");

        QTest::newRow("prompt withdrawn by the lock") << true << true << 1;
        QTest::newRow("prompt confirmed after the lock") << false << false << 2;
    }

    void lockDuringAPendingPrompt()
    {
        QFETCH(bool, lockWithdrawsPrompt);
        QFETCH(bool, lockedAfterwards);
        QFETCH(int, unlockHooks);

        SessionRig rig;
        rig.sealer->setLockWithdrawsPrompt(lockWithdrawsPrompt);
        rig.unlockAnswering(Answer::confirm);

        QSignalSpy finished(&rig.session, &VaultSession::unlockFinished);
        rig.session.unlock();
        QTRY_COMPARE_WITH_TIMEOUT(rig.sealer->promptsShown(), 2, 5000);
        rig.session.lock();
        QVERIFY(rig.session.isLocked());
        QCOMPARE(rig.lockHooksRun, 1);
        if (!lockWithdrawsPrompt) {
            QVERIFY(rig.sealer->answer(Answer::confirm));
        }
        QVERIFY(finished.wait(5000));

        QCOMPARE(rig.session.isLocked(), lockedAfterwards);
        QVERIFY(rig.session.lastUnlockError().isEmpty());
        QCOMPARE(rig.unlockHooksRun, unlockHooks);
        QCOMPARE(rig.lockHooksRun, 1);
    }
};

QTEST_GUILESS_MAIN(VaultSessionTest)
#include "VaultSessionTest.moc"
