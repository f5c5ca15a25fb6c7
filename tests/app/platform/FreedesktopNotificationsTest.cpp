/*
 * Tests FreedesktopNotifications against a mock notification daemon on a private session bus. The
 * bus is started once per run inside a temporary directory; each test gets a new daemon and a new
 * FreedesktopNotifications on that bus, and both are torn down afterwards. The helpers
 * authorization and post turn the callback API into return values the test waits for, and click
 * emits the daemon's ActionInvoked signal with the default action. The tests check the Notify
 * arguments, how daemon ids map to item ids on a click, that foreign and closed notifications are
 * ignored, failure without a daemon, and that no callback runs for a destroyed context.
 */
#include "support/DbusMock.h"
#include "support/PrivateBus.h"
#include "support/TemporaryDirectory.h"

#include "platform/FreedesktopNotifications.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <optional>

using namespace quillvane;
using namespace quillvane::testing;

using Authorization = DesktopNotifications::Authorization;

namespace {

// Object path on which the daemon receives Notify and emits its signals.
const QString daemonPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

// Desktop notifications against python-dbusmock's notification daemon on a
// private session bus.
class FreedesktopNotificationsTest : public QObject
{
    Q_OBJECT

private slots:
    // One bus for the whole run, placed inside the temporary directory.
    void initTestCase() { m_bus = std::make_unique<PrivateBus>(m_dir.path() / "bus"); }

    void init()
    {
        // A fresh daemon for each test, so call logs and notification ids start over.
        m_daemon = DbusMock::fromTemplate(*m_bus, DbusMock::Role::session, "notification_daemon",
                                          "org.freedesktop.Notifications", m_dir.path());
        m_notifications = std::make_unique<FreedesktopNotifications>(m_bus->connection());
    }

    void cleanup()
    {
        // The notifier goes first, while the daemon it talks to still exists.
        m_notifications.reset();
        m_daemon.reset();
    }

    void authorizedWhileAServerAnswersDeniedWithout()
    {
        QCOMPARE(authorization(), Authorization::authorized);
        m_daemon->stop();
        // Once the daemon stops, nothing answers the query and it reports denied.
        QCOMPARE(authorization(), Authorization::denied);
    }

    void aNotificationCarriesItsTextsAndADefaultAction()
    {
        QVERIFY(post(QStringLiteral("Stripe live key"), QStringLiteral("Expires tomorrow."), itemA));

        // Reads the Notify calls the mock recorded, each as its list of arguments.
        const QList<QVariantList> calls = m_daemon->methodCalls(daemonPath, QStringLiteral("Notify"));
        QCOMPARE(calls.size(), 1);
        const QVariantList& call = calls[0];
        QCOMPARE(call.value(0).toString(), QStringLiteral("Quillvane"));  // app_name
        QCOMPARE(call.value(1).toUInt(), 0u);                              // replaces nothing
        QCOMPARE(call.value(3).toString(), QStringLiteral("Stripe live key"));
        QCOMPARE(call.value(4).toString(), QStringLiteral("Expires tomorrow."));
        // The actions list is a key and label pair; the default key makes a click on the body an
        // action.
        QCOMPARE(call.value(5).toStringList().value(0), QStringLiteral("default"));
        QCOMPARE(call.value(5).toStringList().size(), 2);
    }

    void aClickOnOurNotificationActivatesItsItem()
    {
        QVERIFY(post(QStringLiteral("A"), QStringLiteral("Expires today."), itemA));
        QVERIFY(post(QStringLiteral("B"), QStringLiteral("Expires today."), itemB));
        QSignalSpy activated(m_notifications.get(), &DesktopNotifications::activated);

        // Id 2 is the second notification, the one that carries itemB.
        click(2); // the mock numbers from 1
        QTRY_COMPARE(activated.count(), 1);
        QCOMPARE(activated.at(0).at(0).toString(), itemB);
    }

    void othersClicksAndClosedNotificationsAreIgnored()
    {
        QVERIFY(post(QStringLiteral("A"), QStringLiteral("Expires today."), itemA));
        QVERIFY(post(QStringLiteral("B"), QStringLiteral("Expires today."), itemB));
        QSignalSpy activated(m_notifications.get(), &DesktopNotifications::activated);

        click(99);                                                 // another application's
        // Id 1 is ours, but reply is not the default action, so it activates nothing.
        m_daemon->emitSignal(daemonPath, {}, QStringLiteral("ActionInvoked"), QStringLiteral("us"),
                             {1u, QStringLiteral("reply")});      // not the default action
        // Closing id 1 makes it forgotten, so the later click on 1 is ignored.
        m_daemon->emitSignal(daemonPath, {}, QStringLiteral("NotificationClosed"), QStringLiteral("uu"),
                             {1u, 2u});                            // dismissed: forgotten
        click(1);
        click(2); // ours and open: the marker that the others have been seen
        // Exactly one activation, for id 2, shows that each earlier signal was dropped.
        QTRY_COMPARE(activated.count(), 1);
        QCOMPARE(activated.at(0).at(0).toString(), itemB);
    }

    void withoutAServerAPostFails()
    {
        m_daemon->stop();
        // Notify has no server to answer it, so the callback reports false.
        QVERIFY(!post(QStringLiteral("A"), QStringLiteral("Expires today."), itemA));
    }

    void noReplyReachesAContextThatIsGone()
    {
        auto context = std::make_unique<QObject>();
        bool replied = false;
        // Both callbacks are bound to a context that is destroyed before any reply can arrive.
        m_notifications->notify(QStringLiteral("A"), QStringLiteral("B"), itemA, context.get(),
                                [&](bool) { replied = true; });
        m_notifications->queryAuthorization(context.get(), [&](Authorization) { replied = true; });
        context.reset();
        // Both calls are answered by the time a later one is.
        QCOMPARE(authorization(), Authorization::authorized);
        QVERIFY(!replied);
    }

private:
    // Fixed item ids; only their identity matters, to tell which notification was clicked.
    static inline const QString itemA = QStringLiteral("8E2A7C4B-1D3F-4A5B-9C6D-7E8F9A0B1C2D");
    static inline const QString itemB = QStringLiteral("1B2C3D4E-5F60-4718-8293-A4B5C6D7E8F9");

    Authorization authorization()
    {
        std::optional<Authorization> answer;
        m_notifications->queryAuthorization(this, [&](Authorization status) { answer = status; });
        // QTRY_VERIFY returns on failure, which needs a void function, so it runs inside a lambda;
        // the fallback value is used only after such a failure.
        [&] { QTRY_VERIFY(answer.has_value()); }();
        return answer.value_or(Authorization::notDetermined);
    }

    // Whether the server took it.
    bool post(const QString& title, const QString& body, const QString& itemId)
    {
        std::optional<bool> posted;
        m_notifications->notify(title, body, itemId, this, [&](bool ok) { posted = ok; });
        // Waits through the event loop for the reply; the result is false if none came before the
        // timeout.
        [&] { QTRY_VERIFY(posted.has_value()); }();
        return posted.value_or(false);
    }

    void click(uint id)
    {
        // Sends the signature us: the notification id and the action key.
        m_daemon->emitSignal(daemonPath, {}, QStringLiteral("ActionInvoked"), QStringLiteral("us"),
                             {id, QStringLiteral("default")});
    }

    // Declared first, so it outlives the bus, daemon and notifier that live inside it.
    TemporaryDirectory m_dir{"quillvane-notifications"};
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<DbusMock> m_daemon;
    std::unique_ptr<FreedesktopNotifications> m_notifications;
};

QTEST_GUILESS_MAIN(FreedesktopNotificationsTest)
#include "FreedesktopNotificationsTest.moc"
