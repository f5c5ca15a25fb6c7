// When the lock screen asks for unlocking on its own: at launch once the
// application is in front, after a lock only when the user returns to the
// application or unlocks the screen, never while a prompt is showing.

#include "common/BackgroundTasks.h"
#include "data/AppDatabase.h"
#include "doubles/FakeApplicationActivity.h"
#include "doubles/FakeSessionEvents.h"
#include "doubles/FakeSystemClipboard.h"
#include "doubles/ScriptedSealer.h"
#include "domain/SecretVault.h"
#include "services/ClipboardService.h"
#include "services/VaultSession.h"
#include "ui/LockScreen.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <chrono>
#include <memory>

using namespace quillvane;
using namespace quillvane::testing;
using namespace std::chrono_literals;
using Answer = ScriptedSealer::Answer;

namespace {

struct LockRig
{
    explicit LockRig(bool activeAtLaunch)
    {
        activity.setActive(activeAtLaunch);
        screen.show();
    }
    ~LockRig() { sealer->dismissAll(); }

    // Answers the prompt that should be showing and waits for the outcome.
    bool answer(Answer reply)
    {
        QSignalSpy finished(&session, &VaultSession::unlockFinished);
        return sealer->answer(reply) && finished.wait(5000);
    }

    // The vault locks (and its sealer has ended the session on the worker).
    void lock()
    {
        session.lock();
        screen.vaultLocked();
        tasks.waitForDone();
    }

    // The user leaves the application and comes back.
    void leaveAndReturn()
    {
        activity.setActive(false);
        activity.setActive(true);
    }

    std::shared_ptr<ScriptedSealer> sealer = std::make_shared<ScriptedSealer>();
    SecretVault vault{AppDatabase::inMemory(), sealer};
    FakeSystemClipboard systemClipboard;
    ClipboardService clipboard{systemClipboard, [] { return 45; }, [] { return 0ms; }};
    BackgroundTasks tasks;
    VaultSession session{vault, clipboard, tasks};
    FakeApplicationActivity activity;
    FakeSessionEvents events;
    LockScreen screen{session, activity, &events};
};

} // namespace

class LockScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void atLaunchPromptsAtOnceWhenInFront()
    {
        LockRig rig(true);
        QVERIFY(rig.session.unlockInProgress());
        QVERIFY(!rig.screen.unlockButton()->isEnabled());
        // A cancelled prompt leaves no error.
        QVERIFY(rig.answer(Answer::dismiss));
        QCOMPARE(rig.screen.errorText(), QString());
        QVERIFY(rig.screen.unlockButton()->isEnabled());
    }

    void atLaunchInTheBackgroundPromptsWhenTheApplicationComesToTheFront()
    {
        LockRig rig(false);
        QVERIFY(!rig.session.unlockInProgress());
        rig.activity.setActive(true);
        QVERIFY(rig.session.unlockInProgress());
        QVERIFY(rig.answer(Answer::confirm));
        QVERIFY(!rig.session.isLocked());
    }

    void afterALockPromptsOnlyWhenTheUserReturns()
    {
        LockRig rig(true);
        QVERIFY(rig.answer(Answer::confirm));
        rig.lock();
        QVERIFY(!rig.session.unlockInProgress());

        rig.leaveAndReturn();
        QVERIFY(rig.session.unlockInProgress());
        // Cancelled, then back again: asked again.
        QVERIFY(rig.answer(Answer::dismiss));
        rig.leaveAndReturn();
        QVERIFY(rig.session.unlockInProgress());
        QVERIFY(rig.answer(Answer::dismiss));
        QCOMPARE(rig.sealer->promptsShown(), 3);
    }

    void unlockingTheScreenPromptsOnlyWhileInFront()
    {
        LockRig rig(true);
        QVERIFY(rig.answer(Answer::confirm));
        rig.lock();

        rig.activity.setActive(false);
        emit rig.events.screenUnlocked();
        QVERIFY(!rig.session.unlockInProgress());

        rig.activity.setActive(true);
        QVERIFY(rig.answer(Answer::dismiss));
        emit rig.events.screenUnlocked();
        QVERIFY(rig.session.unlockInProgress());
        QVERIFY(rig.answer(Answer::dismiss));
    }

    void neverTwoPrompts()
    {
        LockRig rig(true);
        QVERIFY(rig.session.unlockInProgress());
        // The prompt's own window takes the application out of the front.
        rig.leaveAndReturn();
        emit rig.events.screenUnlocked();
        rig.screen.unlockButton()->click();
        QVERIFY(rig.answer(Answer::dismiss));
        QCOMPARE(rig.sealer->promptsShown(), 1);
        QVERIFY(!rig.screen.promptsOnActivate());
    }

    void aFailedUnlockIsShownUntilOneSucceeds()
    {
        LockRig rig(true);
        QVERIFY(rig.answer(Answer::refuse));
        QVERIFY(!rig.screen.errorText().isEmpty());
        rig.screen.unlockButton()->click();
        QVERIFY(rig.answer(Answer::confirm));
        QCOMPARE(rig.screen.errorText(), QString());
    }
};

QTEST_MAIN(LockScreenTest)
#include "LockScreenTest.moc"
