/*
 * Tests HotKeyManager against a fake global-shortcut facility: loading the stored combination,
 * when registration happens, how a refusal is reported and later cleared, and that setting, saving
 * and registering stay separate. Rig builds on ManagerWithFakeShortcut and counts onPress calls.
 */
#include "doubles/FakeGlobalShortcut.h"


#include <QSignalSpy>
#include <QtTest>

using namespace quillvane;
using namespace quillvane::testing;

namespace {

// The manager, fake shortcut and settings come from ManagerWithFakeShortcut; the flag decides
// whether the fake offers a facility at all.
struct Rig : ManagerWithFakeShortcut
{
    explicit Rig(bool withFacility = true)
        : ManagerWithFakeShortcut(withFacility)
    {
        manager->onPress = [this] { ++presses; };
    }

    int presses = 0;
};

} // namespace

class HotKeyManagerTest : public QObject
{
    Q_OBJECT

private slots:
    // The combination is saved before the manager is built, so its constructor must load it;
    // construction alone registers nothing and reports no failure.
    void loadsTheStoredCombinationAndRegistersNothingUntilStarted()
    {
        SettingsRepository settings(AppDatabase::inMemory().dbQueue());
        const HotKey stored{96, HotKey::commandMask};
        stored.save(settings);
        auto shortcut = std::make_unique<FakeGlobalShortcut>();
        const FakeGlobalShortcut& fake = *shortcut;
        HotKeyManager manager(settings, std::move(shortcut));
        QVERIFY(manager.hotKey() == stored);
        QVERIFY(fake.registrations.empty());
        QVERIFY(!manager.registrationFailed());
    }

    // A press reaches onPress once, after the press's own delivery, also
    // when start() ran twice.
    void pressesReachOnPressLater()
    {
        // Each start() registers again, two in all, yet a press still reaches onPress only once.
        Rig rig;
        rig.manager->start();
        rig.manager->start();
        QCOMPARE(rig.shortcut->registrations.size(), std::size_t(2));
        QVERIFY(rig.shortcut->current == HotKey::defaultHotKey());

        rig.shortcut->press();
        // Zero right after the press shows delivery is queued; the later processEvents shows no
        // second delivery.
        QCOMPARE(rig.presses, 0);
        QTRY_COMPARE(rig.presses, 1);
        QCoreApplication::processEvents();
        QCOMPARE(rig.presses, 1);
    }

    // failedChanged fires twice: true on the refusal and false on the first success; the repeated
    // registerHotKey changes nothing.
    void aRefusalIsShownUntilARegistrationSucceeds()
    {
        Rig rig;
        QSignalSpy failedChanged(rig.manager.get(), &HotKeyManager::registrationFailedChanged);
        rig.shortcut->answer = FakeGlobalShortcut::Answer::refuse;
        rig.manager->start();
        QVERIFY(rig.manager->registrationFailed());
        QCOMPARE(rig.manager->failureReason(), rig.shortcut->refusal);

        rig.shortcut->answer = FakeGlobalShortcut::Answer::accept;
        rig.manager->setHotKey(HotKey{2, HotKey::commandMask});
        rig.manager->registerHotKey();
        rig.manager->registerHotKey();
        QVERIFY(!rig.manager->registrationFailed());
        QVERIFY(rig.manager->failureReason().isEmpty());
        QCOMPARE(failedChanged.count(), 2);
        QVERIFY(rig.shortcut->current == (HotKey{2, HotKey::commandMask}));
    }

    // Set, saved and registered are three steps: setting alone stores and
    // registers nothing.
    void settingSavingAndRegisteringAreSeparate()
    {
        // The same combination set twice emits hotKeyChanged once, and the stored value stays the
        // default until saveHotKey.
        Rig rig;
        QSignalSpy changed(rig.manager.get(), &HotKeyManager::hotKeyChanged);
        const HotKey chosen{0, HotKey::controlMask | HotKey::shiftMask};
        rig.manager->setHotKey(chosen);
        rig.manager->setHotKey(chosen);
        QCOMPARE(changed.count(), 1);
        QVERIFY(HotKey::load(rig.settings) == HotKey::defaultHotKey());
        QVERIFY(rig.shortcut->registrations.empty());

        rig.manager->saveHotKey();
        QVERIFY(HotKey::load(rig.settings) == chosen);
    }

    // Without a facility the shortcut never pretends to work, and the
    // settings row has the command to bind instead.
    void aDesktopWithoutGlobalShortcutsSaysSo()
    {
        // Without a facility start() reports failure, and the advice text quotes the quick-search
        // command.
        Rig rig(false);
        rig.manager->start();
        QVERIFY(rig.manager->registrationFailed());
        QVERIFY(!rig.manager->shortcutsAvailable());
        QVERIFY(HotKeyManager::quickSearchCommand().endsWith(QStringLiteral(" --quick-search")));
        QVERIFY(HotKeyManager::customShortcutAdvice().contains(HotKeyManager::quickSearchCommand()));
    }
};

QTEST_MAIN(HotKeyManagerTest)
#include "HotKeyManagerTest.moc"
