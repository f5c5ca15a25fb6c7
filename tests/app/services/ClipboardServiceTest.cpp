#include "doubles/FakeSystemClipboard.h"
#include "services/ClipboardService.h"

#include <QSignalSpy>
#include <QStringList>
#include <QtTest>

#include <chrono>

using namespace quillvane;
using namespace std::chrono_literals;

// The clipboard countdown, driven by hand: the test moves the monotonic
// clock and calls the tick the one-second timer would.
class ClipboardServiceTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row is a script of steps, and what the countdown and the
    // clipboard show after each step:
    //   copy       we copy "ours" (the countdown is 3 s)
    //   +N         N seconds pass, then one tick (a late tick when N > 1)
    //   foreign    another application copies "theirs"
    //   lock       the vault locks (clearIfStillOurs)
    // Expected "<remaining>:<clipboard>", "-" for no countdown.
    void countdown_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");

        QTest::newRow("shows every second and clears after N")
            << "copy +1 +1 +1" << "3:ours 2:ours 1:ours -:empty";
        QTest::newRow("copying again clears N seconds after the second copy")
            << "copy +1 +1 copy +1 +1 +1" << "3:ours 2:ours 1:ours 3:ours 2:ours 1:ours -:empty";
        QTest::newRow("a foreign copy is never cleared; the countdown goes at the next tick")
            << "copy +1 foreign +1 +5 lock" << "3:ours 2:ours 2:theirs -:theirs -:theirs -:theirs";
        QTest::newRow("lock clears our copy at once")
            << "copy +1 lock +5" << "3:ours 2:ours -:empty -:empty";
        QTest::newRow("lock after a foreign copy leaves it")
            << "copy foreign lock" << "3:ours 3:theirs -:theirs";
        QTest::newRow("a copy after ours was cleared is left alone")
            << "copy +3 foreign lock" << "3:ours -:empty -:theirs -:theirs";
        QTest::newRow("a late tick skips seconds, never lengthens the countdown")
            << "copy +2 +1" << "3:ours 1:ours -:empty";
        QTest::newRow("a suspend past the deadline clears at the first tick after it")
            << "copy +3600" << "3:ours -:empty";
    }

    void countdown()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);

        testing::FakeSystemClipboard clipboard;
        std::chrono::milliseconds now = 5000s; // any start
        ClipboardService service(clipboard, [] { return 3; }, [&now] { return now; });

        QStringList seen;
        for (const QString& step : script.split(u' ')) {
            if (step == u"copy") {
                service.copy(SecretBytes::fromText("ours"));
            } else if (step == u"foreign") {
                clipboard.foreignCopy("theirs");
            } else if (step == u"lock") {
                service.clearIfStillOurs();
            } else {
                now += std::chrono::seconds(step.mid(1).toInt());
                service.tick();
            }
            const QString remaining =
                service.isCountingDown() ? QString::number(service.remainingSeconds()) : QStringLiteral("-");
            const QString content =
                clipboard.content.empty() ? QStringLiteral("empty") : QString::fromStdString(clipboard.content);
            seen << remaining + u':' + content;
        }
        QCOMPARE(seen.join(u' '), expected);
    }

    // The countdown length is read at each copy, so a changed preference
    // applies to the next copy; every copy carries the secret mark.
    void lengthIsReadAtEachCopy()
    {
        testing::FakeSystemClipboard clipboard;
        int seconds = 45;
        ClipboardService service(clipboard, [&seconds] { return seconds; }, [] { return 0ms; });
        QSignalSpy changes(&service, &ClipboardService::remainingSecondsChanged);

        service.copy(SecretBytes::fromText("a"));
        QCOMPARE(service.remainingSeconds(), 45);
        QVERIFY(clipboard.markedSecret);
        seconds = 15;
        service.copy(SecretBytes::fromText("b"));
        QCOMPARE(service.remainingSeconds(), 15);
        QCOMPARE(changes.count(), 2);

        // An unchanged value is not announced again.
        service.copy(SecretBytes::fromText("c"));
        QCOMPARE(changes.count(), 2);
    }
};

QTEST_GUILESS_MAIN(ClipboardServiceTest)
#include "ClipboardServiceTest.moc"
