/*
 * Tests the hot-key recorder widget over a hot-key manager whose global shortcut is a fake. Each
 * test builds a Rig, which shows the recorder, then clicks the recorder's button to start
 * recording and types one key. It then checks the recording state, the button text, the manager's
 * hot key, what was saved to settings, and how many registrations the fake received. The fake's
 * answer decides whether the warning shows. A rig built without the facility shows the
 * bind-command advice instead.
 */
#include "doubles/FakeGlobalShortcut.h"

#include "ui/HotKeyRecorder.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace quillvane;
using namespace quillvane::testing;

namespace {

struct Rig : ManagerWithFakeShortcut
{
    // The default builds the manager with the global-shortcut facility; passing false builds it
    // without, which is the case withoutGlobalShortcutsTheCommandToBindIsShown covers.
    explicit Rig(bool withFacility = true)
        : ManagerWithFakeShortcut(withFacility)
        , recorder(std::make_unique<HotKeyRecorder>(*manager))
    {
        // The recorder is shown because isVisible() on its cancel button, warning and advice stays
        // false for any widget whose window was never shown.
        recorder->show();
    }

    // A key typed while the recorder's button has the focus; the recorder's
    // decision is posted, so it is let run.
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(recorder->button(), key, modifiers);
        QCoreApplication::processEvents();
    }

    // Declared as a member, so it is built after the base that owns the manager and destroyed
    // before it; the recorder never outlives the manager it holds a reference to.
    std::unique_ptr<HotKeyRecorder> recorder;
};

} // namespace

class HotKeyRecorderTest : public QObject
{
    Q_OBJECT

private slots:
    void recording_data()
    {
        // The key travels as an int and is cast back to Qt::Key when typed.
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("stillRecording");
        QTest::addColumn<HotKey>("hotKey");
        QTest::addColumn<QString>("shown");
        // Rows that end without a new combination expect the default hot key, which the button
        // shows as Ctrl+Alt+S when recording stops.
        const HotKey unchanged = HotKey::defaultHotKey();
        QTest::newRow("escape cancels") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << false << unchanged
                                        << "Ctrl+Alt+S";
        // Shift is the only modifier here, so recording goes on and the button keeps its prompt.
        QTest::newRow("shift alone is not enough")
            << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ShiftModifier) << true << unchanged << "Press keys…";
        QTest::newRow("a modifier key by itself")
            << int(Qt::Key_Control) << Qt::KeyboardModifiers(Qt::ControlModifier) << true << unchanged
            << "Press keys…";
        // The expected masks follow HotKey's own names: Meta is stored under controlMask, while
        // Ctrl in the rows below is stored under commandMask.
        QTest::newRow("super shift A") << int(Qt::Key_A) << (Qt::MetaModifier | Qt::ShiftModifier) << false
                                       << HotKey{0, HotKey::controlMask | HotKey::shiftMask} << "Meta+Shift+A";
        QTest::newRow("ctrl F5") << int(Qt::Key_F5) << Qt::KeyboardModifiers(Qt::ControlModifier) << false
                                 << HotKey{96, HotKey::commandMask} << "Ctrl+F5";
        // Typed as the shifted character, yet the row expects it stored and shown as the unshifted
        // digit with Shift.
        QTest::newRow("ctrl shift 1, typed as !")
            << int(Qt::Key_Exclam) << (Qt::ControlModifier | Qt::ShiftModifier) << false
            << HotKey{18, HotKey::commandMask | HotKey::shiftMask} << "Ctrl+Shift+1";
        QTest::newRow("ctrl alt left") << int(Qt::Key_Left) << (Qt::ControlModifier | Qt::AltModifier) << false
                                       << HotKey{123, HotKey::commandMask | HotKey::optionMask} << "Ctrl+Alt+Left";
    }
    // What one key typed while recording does: a taken combination is
    // stored and registered at once and shown; anything else leaves the
    // shortcut as it was.
    void recording()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, stillRecording);
        QFETCH(HotKey, hotKey);
        QFETCH(QString, shown);
        Rig rig;
        // A click on the button starts recording; the cancel button appears only while recording.
        QTest::mouseClick(rig.recorder->button(), Qt::LeftButton);
        QVERIFY(rig.recorder->isRecording());
        QVERIFY(rig.recorder->cancelButton()->isVisible());

        rig.type(Qt::Key(key), modifiers);
        QCOMPARE(rig.recorder->isRecording(), stillRecording);
        QCOMPARE(rig.recorder->cancelButton()->isVisible(), stillRecording);
        QCOMPARE(rig.recorder->button()->text(), shown);
        // Both the manager's live hot key and the copy loaded back from settings must match, so a
        // taken combination is saved as well as applied.
        QVERIFY(rig.manager->hotKey() == hotKey);
        QVERIFY(HotKey::load(rig.settings) == hotKey);
        const bool taken = !(hotKey == HotKey::defaultHotKey());
        // Any row whose expected hot key differs from the default must have caused exactly one
        // registration with the fake; the rest must have caused none.
        QCOMPARE(rig.shortcut->registrations.size(), std::size_t(taken ? 1 : 0));
    }

    void cancelAndSecondClickStopRecording()
    {
        Rig rig;
        QTest::mouseClick(rig.recorder->button(), Qt::LeftButton);
        QTest::mouseClick(rig.recorder->cancelButton(), Qt::LeftButton);
        QVERIFY(!rig.recorder->isRecording());
        // The second of these two clicks on the button itself ends recording, the same as cancel.
        QTest::mouseClick(rig.recorder->button(), Qt::LeftButton);
        QTest::mouseClick(rig.recorder->button(), Qt::LeftButton);
        QVERIFY(!rig.recorder->isRecording());
        QCOMPARE(rig.recorder->button()->text(), QStringLiteral("Ctrl+Alt+S"));
        // After recording ends the button shows the default text again and keeps at least its
        // minimum width.
        QVERIFY(rig.recorder->button()->width() >= HotKeyRecorder::minimumButtonWidth);
    }

    // A combination another client holds shows the warning; a free one
    // hides it again.
    void aRefusedCombinationShowsTheWarning()
    {
        Rig rig;
        QVERIFY(!rig.recorder->warning()->isVisible());
        // From here the fake refuses every registration until its answer is changed back.
        rig.shortcut->answer = FakeGlobalShortcut::Answer::refuse;
        QTest::mouseClick(rig.recorder->button(), Qt::LeftButton);
        rig.type(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(rig.recorder->warning()->isVisible());
        // The advice stays hidden because this rig has the facility; only the refusal warning
        // shows.
        QVERIFY(!rig.recorder->advice()->isVisible());

        rig.shortcut->answer = FakeGlobalShortcut::Answer::accept;
        QTest::mouseClick(rig.recorder->button(), Qt::LeftButton);
        rig.type(Qt::Key_J, Qt::ControlModifier);
        QVERIFY(!rig.recorder->warning()->isVisible());
    }

    void withoutGlobalShortcutsTheCommandToBindIsShown()
    {
        Rig rig(false);
        // Only the rig built without the facility is started; the advice and its
        // quickSearchCommand text are checked after start().
        rig.manager->start();
        QVERIFY(rig.recorder->advice()->isVisible());
        QVERIFY(rig.recorder->advice()->text().contains(HotKeyManager::quickSearchCommand()));
        QVERIFY(!rig.recorder->warning()->isVisible());
    }
};

QTEST_MAIN(HotKeyRecorderTest)
#include "HotKeyRecorderTest.moc"
