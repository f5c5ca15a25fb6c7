/*
 * Tests DesktopFacilitiesModel, which turns the services it is given into one row per desktop
 * facility with a state, a status text and, for missing ones, a consequence. Rig wires the model
 * to test doubles and to unconnected buses; each test changes a double, emits its signal or calls
 * refresh(), then reads the rows back. Two further tests cover BusNamePresence on a private bus
 * and NotificationSettingsCommand::find with a program lookup the test supplies.
 */
#include "doubles/FakeDesktopNotifications.h"
#include "doubles/FakeGlobalShortcut.h"
#include "doubles/FakeIdleTimeSource.h"
#include "doubles/FakeSessionEvents.h"
#include "support/PrivateBus.h"
#include "support/TemporaryDirectory.h"

#include "common/BackgroundTasks.h"
#include "data/AppDatabase.h"
#include "data/ItemRepository.h"
#include "models/DesktopFacilitiesModel.h"
#include "platform/BusNamePresence.h"
#include "platform/NotificationSettingsCommand.h"
#include "services/ExpiryNotifier.h"
#include "services/IdleMonitor.h"

#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QtTest>

using namespace quillvane;
using namespace quillvane::testing;
using Facility = DesktopFacilitiesModel::Facility;
using State = DesktopFacilitiesModel::State;
using Holder = DesktopFacilitiesModel::VaultKeyHolder;

namespace {

// The model over the services' doubles; no bus is connected.
struct Rig
{
    // The lambda captures this, so later changes to trayShown are seen when the model reads the
    // tray again.
    explicit Rig(Holder holder = Holder::tpm)
        : model({.sessionEvents = sessionEvents,
                 .idleMonitor = idleMonitor,
                 .hotKeys = *hotKeys.manager,
                 .notifier = notifier,
                 .trayAvailable = [this] { return trayShown; },
                 .keyHolder = holder,
                 .sessionBus = QDBusConnection(QString()),
                 .systemBus = QDBusConnection(QString())})
    {
    }

    // Members are initialised in declaration order, so every double exists before the services
    // built over it, and model, declared last, is built after all of them.
    AppDatabase database = AppDatabase::inMemory();
    FakeSessionEvents sessionEvents;
    // Kept by the rig so the tests can set readings on the source that IdleMonitor owns.
    std::shared_ptr<FakeIdleTimeSource::State> idle = std::make_shared<FakeIdleTimeSource::State>();
    // The name given here is the one the idle-time row reports once a reading is taken, as
    // "Available — Mutter" below shows.
    IdleMonitor idleMonitor{std::make_unique<FakeIdleTimeSource>(idle, "Mutter"), sessionEvents,
                            [] { return AutoLockPolicy(); }, [] {}};
    ManagerWithFakeShortcut hotKeys;
    FakeDesktopNotifications notifications;
    BackgroundTasks tasks{1};
    ExpiryNotifier notifier{ItemRepository(database.dbQueue()), hotKeys.settings, notifications, sessionEvents, tasks,
                            [](const QString&) {}};
    // Read by the model through trayAvailable; the first test flips it to show the tray row
    // changes only after refresh().
    bool trayShown = true;
    DesktopFacilitiesModel model;
};

QString statusOf(const DesktopFacilitiesModel& model, Facility facility)
{
    return model.row(facility).status;
}

} // namespace

class DesktopFacilitiesModelTest : public QObject
{
    Q_OBJECT

private slots:
    // Each facility as its service reports it; only a missing one says what
    // is lost.
    void rowsFollowTheServices()
    {
        Rig rig(Holder::softwareTpm);
        const DesktopFacilitiesModel& model = rig.model;
        // Nine rows: idle time, sleep, screen lock, tray, global shortcut, notifications, secret
        // service, polkit and TPM.
        QCOMPARE(model.rows().size(), 9);
        QCOMPARE(model.row(Facility::idleTime).state, State::missing); // no reading taken yet
        QCOMPARE(model.row(Facility::sleepSignal).state, State::available);
        QCOMPARE(statusOf(model, Facility::sleepSignal), QStringLiteral("Available — logind"));
        QCOMPARE(model.row(Facility::screenLockSignal).state, State::available);
        QCOMPARE(model.row(Facility::tray).state, State::available);
        QCOMPARE(model.row(Facility::globalShortcut).state, State::available);
        QCOMPARE(model.row(Facility::notifications).state, State::unknown);
        QCOMPARE(statusOf(model, Facility::notifications), QStringLiteral("Not asked yet"));
        // No bus: nothing there.
        QCOMPARE(model.row(Facility::secretService).state, State::missing);
        QCOMPARE(model.row(Facility::polkit).state, State::missing);
        QCOMPARE(statusOf(model, Facility::tpm), QStringLiteral("Available — software TPM, try-out only"));
        // The consequence text is filled for exactly the missing rows and empty for available and
        // unknown ones.
        for (const auto& row : model.rows())
            QCOMPARE(row.consequence.isEmpty(), row.state != State::missing);

        // Spying from here on: each change below should emit changed().
        QSignalSpy changed(&rig.model, &DesktopFacilitiesModel::changed);
        // Taking a reading makes idle time available; the model follows without a refresh().
        rig.idleMonitor.refreshIdleTimeAvailability();
        QCOMPARE(statusOf(model, Facility::idleTime), QStringLiteral("Available — Mutter"));

        // Dropping the screen-saver source and emitting availabilityChanged() moves the
        // screen-lock row to missing.
        rig.sessionEvents.available = {SessionEvents::Source::sleep};
        emit rig.sessionEvents.availabilityChanged();
        QCOMPARE(model.row(Facility::screenLockSignal).state, State::missing);
        QCOMPARE(model.row(Facility::screenLockSignal).consequence,
                 QStringLiteral("The vault doesn't lock when the screen locks."));

        rig.notifications.authorization = DesktopNotifications::Authorization::denied;
        rig.notifier.refreshAuthorizationStatus();
        // QTRY because the fake's reply arrives from the event loop, not inside
        // refreshAuthorizationStatus().
        QTRY_COMPARE(model.row(Facility::notifications).state, State::missing);

        // The tray has no signal: read again on refresh().
        rig.trayShown = false;
        QCOMPARE(model.row(Facility::tray).state, State::available);
        rig.model.refresh();
        QCOMPARE(model.row(Facility::tray).state, State::missing);
        // Idle time, screen lock, notifications and refresh() make four; it is a lower bound, so
        // extra emissions do not fail it.
        QVERIFY(changed.size() >= 4);
    }

    void withoutGlobalShortcutsOrKey()
    {
        // With no vault-key holder the TPM row is missing.
        Rig rig(Holder::none);
        QCOMPARE(rig.model.row(Facility::tpm).state, State::missing);
        // A manager without a shortcut facility; the second model reuses the rig's other services
        // but gets an empty trayAvailable, which it reports as no tray.
        ManagerWithFakeShortcut none(false);
        DesktopFacilitiesModel model({.sessionEvents = rig.sessionEvents,
                                      .idleMonitor = rig.idleMonitor,
                                      .hotKeys = *none.manager,
                                      .notifier = rig.notifier,
                                      .trayAvailable = {},
                                      .keyHolder = Holder::tpm,
                                      .sessionBus = QDBusConnection(QString()),
                                      .systemBus = QDBusConnection(QString())});
        QCOMPARE(model.row(Facility::globalShortcut).state, State::missing);
        QCOMPARE(model.row(Facility::tray).state, State::missing);
        // keyHolder tpm reads as hardware, where softwareTpm in the first test reads as a try-out.
        QCOMPARE(statusOf(model, Facility::tpm), QStringLiteral("Available — hardware"));
    }

    // A service is there while its name has an owner on the bus.
    void busNamePresence()
    {
        TemporaryDirectory dir("quillvane-bus-presence");
        // A private session bus in a temporary folder, so the name is owned only when this test
        // registers it.
        PrivateBus bus(dir.path() / "session");
        const QString name = QStringLiteral("org.freedesktop.secrets");
        BusNamePresence presence(bus.connection(), name);
        // The first answer about the owner arrives asynchronously; isPresent() means something
        // only once isSettled() is true.
        QTRY_VERIFY(presence.isSettled());
        QVERIFY(!presence.isPresent());

        QSignalSpy changed(&presence, &BusNamePresence::presentChanged);
        QVERIFY(bus.connection().registerService(name));
        QTRY_VERIFY(presence.isPresent());
        QVERIFY(bus.connection().unregisterService(name));
        QTRY_VERIFY(!presence.isPresent());
        // Exactly two changes: one on registering, one on unregistering.
        QCOMPARE(changed.size(), 2);

        // Already owned when asked.
        QVERIFY(bus.connection().registerService(name));
        // A new watcher on a name that is already owned must find it present from its first
        // answer, with no change to react to.
        BusNamePresence later(bus.connection(), name);
        QTRY_VERIFY(later.isSettled());
        QVERIFY(later.isPresent());
    }

    // Only the running desktop's own settings page, and only when installed.
    void notificationSettingsCommand_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("command"); // empty: none
        // GNOME's tool is chosen although systemsettings is installed too, because only the
        // running desktop's tool counts.
        QTest::newRow("GNOME") << "GNOME" << QStringList{"gnome-control-center", "systemsettings"}
                               << QStringList{"/usr/bin/gnome-control-center", "notifications"};
        // A colon-separated desktop value still matches through its GNOME entry.
        QTest::newRow("Ubuntu's GNOME") << "ubuntu:GNOME" << QStringList{"gnome-control-center"}
                                        << QStringList{"/usr/bin/gnome-control-center", "notifications"};
        // With both installed, systemsettings is preferred over systemsettings5.
        QTest::newRow("Plasma 6") << "KDE" << QStringList{"systemsettings", "systemsettings5"}
                                  << QStringList{"/usr/bin/systemsettings", "kcm_notifications"};
        QTest::newRow("Plasma 5") << "KDE" << QStringList{"systemsettings5"}
                                  << QStringList{"/usr/bin/systemsettings5", "kcm_notifications"};
        // KDE with only the other desktop's tool installed gets no command rather than a foreign
        // settings page.
        QTest::newRow("KDE without its tool") << "KDE" << QStringList{"gnome-control-center"} << QStringList();
        QTest::newRow("unknown desktop") << "sway" << QStringList{"gnome-control-center"} << QStringList();
        QTest::newRow("no desktop") << "" << QStringList{"gnome-control-center"} << QStringList();
    }

    void notificationSettingsCommand()
    {
        QFETCH(QString, desktop);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, command);
        // The lookup gives a full path for installed programs and an empty string otherwise.
        const auto found = NotificationSettingsCommand::find(desktop, [&](const QString& program) {
            return installed.contains(program) ? "/usr/bin/" + program : QString();
        });
        // Program then arguments, compared as one list, so an empty expected list means find()
        // returned no value.
        QCOMPARE(found ? QStringList{found->program} + found->arguments : QStringList(), command);
    }
};

QTEST_MAIN(DesktopFacilitiesModelTest)
#include "DesktopFacilitiesModelTest.moc"
