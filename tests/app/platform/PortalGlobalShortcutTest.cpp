/*
 * Tests PortalGlobalShortcut against dbusmock running the global shortcuts portal template on a
 * private session bus. Each test builds a Rig, which creates the directory, bus, optional portal
 * and facility in that order and spies on the facility's registered, refused and activated
 * signals. The portal's control methods report the triggers bound so far and the number of open
 * sessions, and they send Activated for a given shortcut id. The tests cover how a HotKey is
 * written as a trigger, binding and presses, rebinding in a new session, a declined binding seen
 * through HotKeyManager, and a bus with no portal.
 */
#include "support/DbusMock.h"
#include "support/PrivateBus.h"
#include "support/TemporaryDirectory.h"

#include "data/AppDatabase.h"
#include "platform/PortalGlobalShortcut.h"
#include "services/HotKeyManager.h"

#include <QDBusMessage>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <optional>

using namespace quillvane;
using namespace quillvane::testing;

namespace {

// The name the portal mock owns on the bus.
const std::string portalName = "org.freedesktop.portal.Desktop";
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// A private bus, with the stand-in portal of global_shortcuts_portal.py on
// it unless `bindResponse` is none (BindShortcuts answers with it), and the
// facility under test over the bus.
struct Rig
{
    // Members are built in declaration order, so dir and bus exist before the portal starts. A
    // bindResponse of 2, for example, starts the template with {"bind_response": 2}; with none, no
    // portal runs.
    explicit Rig(std::optional<int> bindResponse)
        : portal(bindResponse ? std::make_unique<DbusMock>(
                                    bus, DbusMock::Role::session,
                                    std::vector<std::string>{"--session", "--template", QUILLVANE_PORTAL_TEMPLATE,
                                                             "--parameters",
                                                             "{\"bind_response\": " + std::to_string(*bindResponse)
                                                                 + "}"},
                                    portalName, dir.path() / "portal.log")
                              : nullptr)
    {
    }

    QStringList boundTriggers() const
    {
        // The first reply argument of BoundTriggers is the list of triggers, in the order they
        // were bound.
        return portal->control(portalPath, QStringLiteral("BoundTriggers")).arguments().value(0).toStringList();
    }

    TemporaryDirectory dir{"quillvane-portal"};
    PrivateBus bus{dir.path() / "bus"};
    std::unique_ptr<DbusMock> portal;
    // Built after the portal, so any portal is already on the bus when the facility connects to
    // it.
    std::unique_ptr<PortalGlobalShortcut> shortcut = std::make_unique<PortalGlobalShortcut>(bus.connection());
    // The spies attach as soon as the facility exists, before any test calls it.
    QSignalSpy registered{shortcut.get(), &GlobalShortcut::registered};
    QSignalSpy refused{shortcut.get(), &GlobalShortcut::refused};
    QSignalSpy activated{shortcut.get(), &GlobalShortcut::activated};
};

} // namespace

class PortalGlobalShortcutTest : public QObject
{
    Q_OBJECT

private slots:
    void triggerIsWrittenAsTheShortcutsSpecificationDoes_data()
    {
        QTest::addColumn<HotKey>("hotKey");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("default") << HotKey::defaultHotKey() << "CTRL+ALT+s";
        QTest::newRow("function key") << HotKey{96, HotKey::commandMask} << "CTRL+F5";
        // As these rows show, commandMask is written as CTRL, optionMask as ALT, shiftMask as
        // SHIFT and controlMask as LOGO, always in that order.
        QTest::newRow("every modifier, arrow")
            << HotKey{123, HotKey::commandMask | HotKey::optionMask | HotKey::shiftMask | HotKey::controlMask}
            << "CTRL+ALT+SHIFT+LOGO+Left";
        QTest::newRow("digit") << HotKey{18, HotKey::controlMask} << "LOGO+1";
        QTest::newRow("punctuation") << HotKey{27, HotKey::optionMask} << "ALT+minus";
        // A key that the table lacks gives an empty trigger.
        QTest::newRow("key outside the table") << HotKey{200, HotKey::commandMask} << "";
    }
    void triggerIsWrittenAsTheShortcutsSpecificationDoes()
    {
        QFETCH(HotKey, hotKey);
        QFETCH(QString, trigger);
        QCOMPARE(PortalGlobalShortcut::preferredTrigger(hotKey), trigger);
    }

    // Bound with the preferred trigger; the portal's Activated for our
    // shortcut is a press, for another id it is not.
    void bindsTheShortcutAndReportsItsPresses()
    {
        // BindShortcuts answers 0, which accepts the binding.
        Rig rig(0);
        rig.shortcut->registerHotKey(HotKey::defaultHotKey());
        QTRY_COMPARE(rig.registered.count(), 1);
        QCOMPARE(rig.refused.count(), 0);
        QCOMPARE(rig.boundTriggers(), QStringList{"CTRL+ALT+s"});

        // Activated for another id must not count, so the single press comes from shortcutId
        // alone.
        rig.portal->control(portalPath, QStringLiteral("Activate"), {QStringLiteral("something-else")});
        rig.portal->control(portalPath, QStringLiteral("Activate"), {PortalGlobalShortcut::shortcutId});
        QTRY_COMPARE(rig.activated.count(), 1);
        QVERIFY(rig.shortcut->isAvailable());
    }

    // A new combination is offered in a new session; the old one is closed.
    void reRegisteringBindsAfreshInANewSession()
    {
        Rig rig(0);
        rig.shortcut->registerHotKey(HotKey::defaultHotKey());
        QTRY_COMPARE(rig.registered.count(), 1);
        // A second registration must bind anew; the expected triggers show it written as
        // CTRL+SHIFT+F5.
        rig.shortcut->registerHotKey(HotKey{96, HotKey::commandMask | HotKey::shiftMask});
        QTRY_COMPARE(rig.registered.count(), 2);
        QCOMPARE(rig.boundTriggers(), (QStringList{"CTRL+ALT+s", "CTRL+SHIFT+F5"}));
        // Polled because closing the first session can follow the second registration; one session
        // stays open.
        QTRY_COMPARE(rig.portal->control(portalPath, QStringLiteral("OpenSessions")).arguments().value(0).toUInt(),
                     1u);
    }

    // The user (or the desktop) declines: refused, never registered, and the
    // manager shows the failure.
    void aDeclinedBindingIsARefusal()
    {
        // Response 2 makes the portal decline the binding.
        Rig rig(2);
        // The facility moves into the manager, but it is the same object, so the Rig's spies still
        // watch it.
        HotKeyManager manager(SettingsRepository(AppDatabase::inMemory().dbQueue()), std::move(rig.shortcut));
        manager.registerHotKey();
        QTRY_COMPARE(rig.refused.count(), 1);
        QCOMPARE(rig.registered.count(), 0);
        QVERIFY(manager.registrationFailed());
        QCOMPARE(manager.failureReason(), QStringLiteral("The desktop did not allow this shortcut."));
        // A declined binding does not mean the facility is absent: shortcuts still count as
        // available.
        QVERIFY(manager.shortcutsAvailable());
    }

    // No portal on the bus: refused, and the facility says it is not there.
    void noPortalMeansNoGlobalShortcuts()
    {
        Rig rig(std::nullopt);
        QSignalSpy availability(rig.shortcut.get(), &GlobalShortcut::availabilityChanged);
        rig.shortcut->registerHotKey(HotKey::defaultHotKey());
        QTRY_COMPARE(rig.refused.count(), 1);
        // The refusal's first argument must be the reason given for an unavailable facility.
        QCOMPARE(rig.refused.first().first().toString(), GlobalShortcut::unavailableReason());
        QVERIFY(!rig.shortcut->isAvailable());
        // Exactly one availability change, to unavailable.
        QCOMPARE(availability.count(), 1);
    }
};

QTEST_GUILESS_MAIN(PortalGlobalShortcutTest)
#include "PortalGlobalShortcutTest.moc"
