/*
 * Tests PortalColorScheme against a dbusmock object that owns the portal's service name and path
 * on a private session bus. The object starts at no preference. The tests expect it to take its
 * scheme from the answer to a single Read of org.freedesktop.appearance color-scheme, and later
 * from SettingChanged signals for that key only, emitting schemeChanged as the scheme moves.
 * Values 1 and 2 give dark and light; 0, unknown numbers and non-numbers give no preference. A bus
 * without the portal leaves the scheme at no preference and emits nothing.
 */
#include "support/DbusMock.h"
#include "support/PrivateBus.h"
#include "support/TemporaryDirectory.h"

#include "platform/PortalColorScheme.h"

#include <QDBusVariant>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace quillvane;
using namespace quillvane::testing;

using Scheme = DesktopColorScheme::Scheme;
Q_DECLARE_METATYPE(Scheme)

namespace {

// Taken from the class itself, so the mock sits on the same path the object calls.
const QString portalPath = PortalColorScheme::objectPath;

} // namespace

// The desktop's colour scheme against a stand-in portal Settings object on
// a private session bus.
class PortalColorSchemeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_bus = std::make_unique<PrivateBus>(m_dir.path() / "bus"); }

    // What the portal answers when asked, as each kind of portal wraps it.
    void readsTheSettingAtStart_data()
    {
        QTest::addColumn<QString>("value"); // the mock's Python expression
        QTest::addColumn<Scheme>("scheme");
        QTest::newRow("prefer dark") << "dbus.UInt32(1)" << Scheme::dark;
        QTest::newRow("prefer light") << "dbus.UInt32(2)" << Scheme::light;
        QTest::newRow("no preference") << "dbus.UInt32(0)" << Scheme::noPreference;
        // An unknown number falls back to no preference rather than failing.
        QTest::newRow("a value from a later version") << "dbus.UInt32(7)" << Scheme::noPreference;
        // variant_level=2 wraps the value in two variants, and the object must unwrap both to find
        // dark.
        QTest::newRow("dark in a variant in a variant") << "dbus.UInt32(1, variant_level=2)" << Scheme::dark;
        QTest::newRow("not a number") << "dbus.String('dark')" << Scheme::noPreference;
    }
    void readsTheSettingAtStart()
    {
        QFETCH(QString, value);
        QFETCH(Scheme, scheme);
        const auto portal = DbusMock::object(*m_bus, PortalColorScheme::service.toStdString(),
                                             portalPath.toStdString(), PortalColorScheme::interface.toStdString(),
                                             m_dir.path());
        // Read answers with the row's value only for the appearance color-scheme key and with 0
        // for anything else, so a read of the wrong key would show up as no preference.
        portal->addMethod(portalPath, PortalColorScheme::interface, QStringLiteral("Read"), QStringLiteral("ss"),
                          QStringLiteral("v"),
                          QStringLiteral("ret = %1 if args == ['org.freedesktop.appearance', 'color-scheme'] "
                                         "else dbus.UInt32(0)")
                              .arg(value));
        PortalColorScheme colorScheme(m_bus->connection());
        // Straight after construction the scheme is still no preference; the answer to Read
        // arrives later.
        QCOMPARE(colorScheme.scheme(), Scheme::noPreference);
        // Only a scheme other than the starting one can emit schemeChanged, so a signal is awaited
        // only in those rows.
        if (scheme != Scheme::noPreference) {
            QSignalSpy changed(&colorScheme, &DesktopColorScheme::schemeChanged);
            QVERIFY(changed.wait(5000));
        }
        // Exactly one Read: the object asks once, at start.
        QTRY_COMPARE(portal->methodCalls(portalPath, QStringLiteral("Read")).size(), 1);
        // Delivers the Read reply if it is still queued, so no-preference rows are checked after
        // the reply has been handled.
        QCoreApplication::processEvents();
        QCOMPARE(colorScheme.scheme(), scheme);
    }

    // The user flips the desktop's dark style; other settings are not ours.
    void followsTheSettingAsItChanges()
    {
        const auto portal = DbusMock::object(*m_bus, PortalColorScheme::service.toStdString(),
                                             portalPath.toStdString(), PortalColorScheme::interface.toStdString(),
                                             m_dir.path());
        PortalColorScheme colorScheme(m_bus->connection());
        QSignalSpy changed(&colorScheme, &DesktopColorScheme::schemeChanged);
        // Emits SettingChanged(namespace, key, value) with the value wrapped in a D-Bus variant.
        const auto emitSetting = [&portal](const QString& settingNamespace, const QString& key, uint value) {
            portal->emitSignal(portalPath, PortalColorScheme::interface, QStringLiteral("SettingChanged"),
                               QStringLiteral("ssv"),
                               {settingNamespace, key, QVariant::fromValue(QDBusVariant(value))});
        };

        emitSetting(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1);
        QVERIFY(changed.wait(5000));
        QCOMPARE(colorScheme.scheme(), Scheme::dark);

        // Neither of the next two is the appearance color-scheme key; the second would mean light
        // if its namespace were not ignored.
        emitSetting(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), 2);
        emitSetting(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), 2);
        emitSetting(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 2);
        QVERIFY(changed.wait(5000));
        // Exactly two changes in all show that the two other settings were ignored.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(colorScheme.scheme(), Scheme::light);
    }

    // A desktop without the portal: no preference, and no waiting for one.
    void withoutAPortalThereIsNoPreference()
    {
        // No mock is started in this test, so nothing on the bus answers Read.
        PortalColorScheme colorScheme(m_bus->connection());
        QSignalSpy changed(&colorScheme, &DesktopColorScheme::schemeChanged);
        // 200 ms with no signal: a missing portal leaves the scheme where it started.
        QVERIFY(!changed.wait(200));
        QCOMPARE(colorScheme.scheme(), Scheme::noPreference);
    }

private:
    TemporaryDirectory m_dir{"quillvane-color-scheme"};
    std::unique_ptr<PrivateBus> m_bus;
};

QTEST_GUILESS_MAIN(PortalColorSchemeTest)
#include "PortalColorSchemeTest.moc"
