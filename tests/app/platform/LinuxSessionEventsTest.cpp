/*
 * Drives LinuxSessionEvents with signals from dbusmock services and checks which events it emits.
 * logind's PrepareForSleep becomes willSleep or didWake, and either screen saver's ActiveChanged
 * or logind's Lock and Unlock on our session become screenLocked or screenUnlocked. initTestCase
 * starts logind on one private bus and both screen savers on another, and adds sessions c7 and c8
 * so that a lock of the other session can be told apart. init builds a fresh object for session c7
 * before each test, and cleanup drops it. Signals from one mock keep their order, so tests follow
 * the signal under test with a marker from the same mock and count events only once the marker has
 * arrived.
 */
#include "support/DbusMock.h"
#include "support/PrivateBus.h"
#include "support/TemporaryDirectory.h"

#include "platform/LinuxSessionEvents.h"
#include "services/IdleMonitor.h"

#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <utility>

using namespace quillvane;
using namespace quillvane::testing;

using Source = SessionEvents::Source;

namespace {

const QString logindPath = QStringLiteral("/org/freedesktop/login1");
// The session id this process claims; ourSessionPath is its logind object, and otherSessionPath
// belongs to session c8.
const QString ourSession = QStringLiteral("c7");
const QString ourSessionPath = QStringLiteral("/org/freedesktop/login1/session/c7");
const QString otherSessionPath = QStringLiteral("/org/freedesktop/login1/session/c8");
const QString freedesktopPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString gnomePath = QStringLiteral("/org/gnome/ScreenSaver");

// Which mock sends a signal.
enum class Sender { logind, freedesktopScreenSaver, gnomeScreenSaver };

// One signal of the desktop's services, as a mock sends it.
struct DesktopSignal
{
    // Chooses which mock emits the signal in send.
    Sender sender;
    QString path;
    QString interface;
    QString name;
    // The D-Bus signature of the arguments; it is empty for Lock and Unlock, which carry none.
    QString signature;
    QVariantList arguments;
};

// PrepareForSleep(true) announces sleep. The same signal with false, after waking, gives didWake
// and serves as logind's marker.
const DesktopSignal prepareForSleep{Sender::logind, logindPath, QStringLiteral("org.freedesktop.login1.Manager"),
                                    QStringLiteral("PrepareForSleep"), QStringLiteral("b"), {true}};
// ActiveChanged(true) of the freedesktop screen saver. The same signal with false gives
// screenUnlocked and serves as this mock's marker.
const DesktopSignal freedesktopLock{Sender::freedesktopScreenSaver, freedesktopPath, {},
                                    QStringLiteral("ActiveChanged"), QStringLiteral("b"), {true}};
// Lock is sent on a session's own object rather than on the manager, so the path decides which
// session is being locked.
const DesktopSignal sessionLock{Sender::logind, ourSessionPath, QStringLiteral("org.freedesktop.login1.Session"),
                                QStringLiteral("Lock"), {}, {}};

} // namespace

// Lets whole signals be used as data columns.
Q_DECLARE_METATYPE(DesktopSignal)

// Sleep and screen-lock events from the desktop's services, played by
// dbusmock: logind's template on a second private bus standing for the
// system bus, the two screen savers on a private session bus.
class LinuxSessionEventsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_systemBus = std::make_unique<PrivateBus>(m_dir.path() / "system");
        m_sessionBus = std::make_unique<PrivateBus>(m_dir.path() / "session");
        // logind comes from dbusmock's logind template, on the private bus used as the system bus.
        m_logind = DbusMock::fromTemplate(*m_systemBus, DbusMock::Role::system, "logind", "org.freedesktop.login1",
                                          m_dir.path());
        // Two sessions: c7 is ours, and c8 exists so that a Lock on its path can be shown to be
        // ignored.
        for (const QString& session : {ourSession, QStringLiteral("c8")}) {
            // AddSession receives the session id, a seat, user id 1000, a user name and a flag.
            m_logind->control(logindPath, QStringLiteral("AddSession"),
                              {session, QStringLiteral("seat0"), 1000u, QStringLiteral("tester"), true});
        }
        // The freedesktop screen saver is a plain mock object; send makes it emit ActiveChanged
        // directly.
        m_freedesktop = DbusMock::object(*m_sessionBus, "org.freedesktop.ScreenSaver", freedesktopPath.toStdString(),
                                         "org.freedesktop.ScreenSaver", m_dir.path());
        // GNOME's screen saver comes from dbusmock's template on the session bus.
        m_gnome = DbusMock::fromTemplate(*m_sessionBus, DbusMock::Role::session, "gnome_screensaver",
                                         "org.gnome.ScreenSaver", m_dir.path());
    }

    void init()
    {
        // Each test gets a new LinuxSessionEvents that is told its session id directly.
        m_events = std::make_unique<LinuxSessionEvents>(m_systemBus->connection(), m_sessionBus->connection(),
                                                        ourSession);
        // Waits until the session source is available, so no test sends a Lock before the object
        // can match it to c7.
        QTRY_VERIFY(m_events->isAvailable(Source::loginSession));
    }

    // Destroys the object before the next init replaces it.
    void cleanup() { m_events.reset(); }

    void everySourceIsAvailableWhileItsServiceRuns()
    {
        for (const Source source :
             {Source::sleep, Source::freedesktopScreenSaver, Source::gnomeScreenSaver, Source::loginSession}) {
            // Each source is polled because availability can arrive after construction; the enum
            // key names the source in a failure message.
            QTRY_VERIFY2(m_events->isAvailable(source), QMetaEnum::fromType<Source>().valueToKey(int(source)));
        }
        // With the screen saver sources up, screen lock must be reported as available as a whole.
        QVERIFY(m_events->screenLockAvailable());
    }

    void eachSignalBecomesItsEvent_data()
    {
        QTest::addColumn<DesktopSignal>("desktopSignal");
        QTest::addColumn<QString>("event");
        QTest::newRow("logind: about to sleep") << prepareForSleep << "willSleep";
        // withArguments reuses a signal with different arguments, here false for waking.
        QTest::newRow("logind: woken") << withArguments(prepareForSleep, {false}) << "didWake";
        QTest::newRow("freedesktop screen saver on") << freedesktopLock << "screenLocked";
        QTest::newRow("freedesktop screen saver off") << withArguments(freedesktopLock, {false}) << "screenUnlocked";
        QTest::newRow("GNOME screen saver on")
            << DesktopSignal{Sender::gnomeScreenSaver, gnomePath, {}, QStringLiteral("ActiveChanged"),
                             QStringLiteral("b"), {true}}
            << "screenLocked";
        QTest::newRow("logind: lock our session") << sessionLock << "screenLocked";
        QTest::newRow("logind: unlock our session")
            << DesktopSignal{Sender::logind, ourSessionPath, sessionLock.interface, QStringLiteral("Unlock"), {}, {}}
            << "screenUnlocked";
    }

    void eachSignalBecomesItsEvent()
    {
        QFETCH(DesktopSignal, desktopSignal);
        QFETCH(QString, event);
        // EventCounts attaches spies to all four events before the signal is sent.
        EventCounts counts(*m_events);

        send(desktopSignal);
        // Nothing else trails behind it: the mock's next signal comes next.
        const auto [marker, markerEvent] = markerFrom(desktopSignal.sender);
        send(marker);
        // Two events in all: the one under test and the marker's. If the signal under test
        // produced anything extra, the total would not settle at 2.
        QTRY_COMPARE(counts.total(), 2);
        // When the expected event is of the same kind as the marker's, it is counted twice.
        // Example: the row "logind: woken" expects didWake, and the logind marker also gives
        // didWake, so the count is 2.
        QCOMPARE(counts.of(event), event == markerEvent ? 2 : 1);
    }

    void aLockOfAnotherSessionIsNotOurs()
    {
        EventCounts counts(*m_events);
        // Lock on c8's path, the other session.
        send(DesktopSignal{Sender::logind, otherSessionPath, sessionLock.interface, sessionLock.name, {}, {}});
        send(markerFrom(Sender::logind).first);
        // Only the marker's didWake arrives; the other session's lock produced no event.
        QTRY_COMPARE(counts.total(), 1);
        QCOMPARE(counts.of(markerFrom(Sender::logind).second), 1);
    }

    void withoutAnIdThisProcessesSessionIsAskedFor()
    {
        // Adds GetSessionByPID to the logind mock; it returns our session's path, which the object
        // must ask for when it is given no id.
        m_logind->addMethod(logindPath, QStringLiteral("org.freedesktop.login1.Manager"),
                            QStringLiteral("GetSessionByPID"), QStringLiteral("u"), QStringLiteral("o"),
                            QStringLiteral("ret = '%1'").arg(ourSessionPath));
        // An empty id makes the object look up its session from logind.
        LinuxSessionEvents events(m_systemBus->connection(), m_sessionBus->connection(), QString());
        QTRY_VERIFY(events.isAvailable(Source::loginSession));
        QSignalSpy locked(&events, &SessionEvents::screenLocked);
        send(sessionLock);
        // A Lock on c7's path reaching the object shows it uses the session it looked up.
        QTRY_COMPARE(locked.count(), 1);
    }

    void missingServicesAreUnavailableUntilTheyAppear()
    {
        TemporaryDirectory dir("quillvane-session-events");
        // Buses with no services on them, separate from the shared ones.
        PrivateBus emptySystem(dir.path() / "system");
        PrivateBus emptySession(dir.path() / "session");
        LinuxSessionEvents events(emptySystem.connection(), emptySession.connection(), ourSession);
        QSignalSpy changed(&events, &SessionEvents::availabilityChanged);
        // Replies come in order on a connection: once a later call has
        // returned, the answers to the owner questions wait in the event
        // queue.
        emptySystem.connection().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1"));
        emptySession.connection().interface()->isServiceRegistered(QStringLiteral("org.gnome.ScreenSaver"));
        // Delivers the queued owner answers, so every source has settled as absent before the
        // checks below.
        QCoreApplication::processEvents();
        for (const Source source :
             {Source::sleep, Source::freedesktopScreenSaver, Source::gnomeScreenSaver, Source::loginSession}) {
            QVERIFY(!events.isAvailable(source));
        }
        QVERIFY(!events.screenLockAvailable());

        // GNOME's screen saver started later must make its source available without building a new
        // object.
        auto gnome = DbusMock::fromTemplate(emptySession, DbusMock::Role::session, "gnome_screensaver",
                                            "org.gnome.ScreenSaver", dir.path());
        QTRY_VERIFY(events.isAvailable(Source::gnomeScreenSaver));
        QVERIFY(events.screenLockAvailable());
        // The screen saver appearing is a single availability change.
        QCOMPARE(changed.count(), 1);
        // Stopping it must take availability away again.
        gnome->stop();
        QTRY_VERIFY(!events.isAvailable(Source::gnomeScreenSaver));
    }

    // The whole road: a signal of the desktop, through the idle monitor, to
    // a lock request only when the policy's switch is on.
    void desktopEventsLockOnlyWhenThePolicySaysSo_data()
    {
        QTest::addColumn<DesktopSignal>("desktopSignal");
        QTest::addColumn<bool>("switchedOn");
        // Each of the three kinds of signal, once with the policy's switches on and once with them
        // off.
        for (const bool on : {true, false}) {
            const char* state = on ? "on" : "off";
            QTest::addRow("sleep, switch %s", state) << prepareForSleep << on;
            QTest::addRow("screen saver, switch %s", state) << freedesktopLock << on;
            QTest::addRow("session lock, switch %s", state) << sessionLock << on;
        }
    }

    void desktopEventsLockOnlyWhenThePolicySaysSo()
    {
        QFETCH(DesktopSignal, desktopSignal);
        QFETCH(bool, switchedOn);
        // The idle timeout is never, so any lock here must come from a desktop event. The second
        // and third flags both follow switchedOn, and the test expects them to decide for sleep
        // and screen-lock events alike.
        const AutoLockPolicy policy{AutoLockPolicy::IdleTimeout::never, switchedOn, switchedOn, false};
        int locks = 0;
        // The monitor reads the policy through the first lambda and calls the second for each lock
        // request, which counts it.
        IdleMonitor monitor(nullptr, *m_events, [&] { return policy; }, [&] { ++locks; });
        monitor.start();
        // Spies on willSleep for PrepareForSleep and on screenLocked otherwise, so the test knows
        // when the event has been delivered before it counts locks.
        QSignalSpy delivered(m_events.get(), desktopSignal.sender == Sender::logind
                                                     && desktopSignal.name == QLatin1String("PrepareForSleep")
                                                 ? &SessionEvents::willSleep
                                                 : &SessionEvents::screenLocked);

        send(desktopSignal);
        QTRY_COMPARE(delivered.count(), 1);
        // Checked straight after delivery: one lock request with the switch on, none with it off.
        QCOMPARE(locks, switchedOn ? 1 : 0);
    }

private:
    // How often each event was emitted.
    class EventCounts
    {
    public:
        // Spies on all four events of one SessionEvents from construction onward.
        explicit EventCounts(SessionEvents& events)
            : m_willSleep(&events, &SessionEvents::willSleep)
            , m_didWake(&events, &SessionEvents::didWake)
            , m_screenLocked(&events, &SessionEvents::screenLocked)
            , m_screenUnlocked(&events, &SessionEvents::screenUnlocked)
        {
        }
        // Any name other than the first three counts as screenUnlocked.
        int of(const QString& event) const
        {
            if (event == QLatin1String("willSleep"))
                return m_willSleep.count();
            if (event == QLatin1String("didWake"))
                return m_didWake.count();
            if (event == QLatin1String("screenLocked"))
                return m_screenLocked.count();
            return m_screenUnlocked.count();
        }
        int total() const
        {
            return m_willSleep.count() + m_didWake.count() + m_screenLocked.count() + m_screenUnlocked.count();
        }

    private:
        QSignalSpy m_willSleep;
        QSignalSpy m_didWake;
        QSignalSpy m_screenLocked;
        QSignalSpy m_screenUnlocked;
    };

    // A signal of the same mock, sent after the one under test: it arrives
    // after it (one connection keeps its order), with the event it gives.
    static std::pair<DesktopSignal, QString> markerFrom(Sender sender)
    {
        switch (sender) {
        case Sender::logind: return {withArguments(prepareForSleep, {false}), QStringLiteral("didWake")};
        case Sender::freedesktopScreenSaver:
            return {withArguments(freedesktopLock, {false}), QStringLiteral("screenUnlocked")};
        // GNOME falls through to the return below: ActiveChanged(false) on its own path, which
        // gives screenUnlocked.
        case Sender::gnomeScreenSaver: break;
        }
        return {DesktopSignal{Sender::gnomeScreenSaver, gnomePath, {}, QStringLiteral("ActiveChanged"),
                              QStringLiteral("b"), {false}},
                QStringLiteral("screenUnlocked")};
    }

    // Takes the signal by value, so the shared constants stay unchanged.
    static DesktopSignal withArguments(DesktopSignal desktopSignal, const QVariantList& arguments)
    {
        desktopSignal.arguments = arguments;
        return desktopSignal;
    }

    void send(const DesktopSignal& desktopSignal) const
    {
        // Picks the mock by sender; any sender that is neither logind nor the freedesktop screen
        // saver is sent through the GNOME mock.
        const DbusMock& mock = desktopSignal.sender == Sender::logind                   ? *m_logind
                               : desktopSignal.sender == Sender::freedesktopScreenSaver ? *m_freedesktop
                                                                                        : *m_gnome;
        mock.emitSignal(desktopSignal.path, desktopSignal.interface, desktopSignal.name, desktopSignal.signature,
                        desktopSignal.arguments);
    }

    TemporaryDirectory m_dir{"quillvane-session-events"};
    std::unique_ptr<PrivateBus> m_systemBus;
    std::unique_ptr<PrivateBus> m_sessionBus;
    std::unique_ptr<DbusMock> m_logind;
    std::unique_ptr<DbusMock> m_freedesktop;
    std::unique_ptr<DbusMock> m_gnome;
    // Rebuilt in init and dropped in cleanup for every test function.
    std::unique_ptr<LinuxSessionEvents> m_events;
};

QTEST_GUILESS_MAIN(LinuxSessionEventsTest)
#include "LinuxSessionEventsTest.moc"
