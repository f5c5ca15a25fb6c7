/*
 * Tests ExpiryNotifier by moving two injected clocks by hand: a wall clock that dates the items
 * and decides which milestone is due, and a monotonic clock that the notifier's IntervalTimer
 * child is made to catch up with. Each test gets a fresh in-memory database and fresh doubles from
 * init(), writes items straight through insertItem, then starts the notifier and polls until
 * isChecking() turns false, because checks finish asynchronously on the BackgroundTasks pool
 * handed to it. Results are read from the double's posted list and from settings rows keyed
 * "notified.%", compared with keys built by ExpiryMilestones::markerKey.
 */
#include "doubles/FakeDesktopNotifications.h"
#include "doubles/FakeSessionEvents.h"
#include "support/DbusMock.h"
#include "support/PrivateBus.h"
#include "support/TemporaryDirectory.h"

#include "common/BackgroundTasks.h"
#include "common/IntervalTimer.h"
#include "data/AppDatabase.h"
#include "data/RowMapping.h"
#include "models/Identifier.h"
#include "platform/FreedesktopNotifications.h"
#include "services/ExpiryNotifier.h"

#include <QSignalSpy>
#include <QtTest>

#include <chrono>
#include <memory>
#include <set>

using namespace quillvane;
using namespace quillvane::testing;
using namespace std::chrono;
using namespace std::chrono_literals;

using Authorization = DesktopNotifications::Authorization;

namespace {

// A fixed wall-clock start, so item dates and milestone arithmetic come out the same on every run;
// init() resets m_wallNow to it before each test.
const Timestamp startOfTest = sys_days{2024y / March / 10} + 9h;

} // namespace

// The expiry reminders: when they are posted, their texts, the markers
// written after a post, the checks' schedule and the click. Most cases play
// the desktop with a double; the last ones talk to python-dbusmock's
// notification daemon on a private session bus.
class ExpiryNotifierTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test. The notifier is built last because makeNotifier dereferences
    // m_database and m_events, and the new database drops the markers an earlier test wrote.
    void init()
    {
        m_wallNow = startOfTest;
        m_monotonicNow = 0ms;
        m_opened.clear();
        m_database = std::make_unique<AppDatabase>(AppDatabase::inMemory());
        m_notifications = std::make_unique<FakeDesktopNotifications>();
        m_events = std::make_unique<FakeSessionEvents>();
        m_notifier = makeNotifier(*m_notifications);
    }

    // The notifier goes first so it cannot queue another check; waitForDone then lets any check
    // still on the pool finish before init() replaces the database it reads.
    void cleanup()
    {
        m_notifier.reset();
        m_tasks.waitForDone();
    }

    // daysLeft is in fractional days from m_wallNow. The single post marks every milestone the
    // item has already reached, so 3 days marks 14 and 7 while 7.5 days marks only 14 and is shown
    // as "8 days"; overdue by 30 hours still counts as today.
    void aReminderIsPostedOncePerMilestone_data()
    {
        QTest::addColumn<double>("daysLeft");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QList<int>>("markedMilestones");
        QTest::newRow("14 days: the farthest") << 14.0 << "Expires in 14 days." << QList<int>{14};
        QTest::newRow("10 days") << 10.0 << "Expires in 10 days." << QList<int>{14};
        QTest::newRow("7.5 days: the 14-day reminder") << 7.5 << "Expires in 8 days." << QList<int>{14};
        QTest::newRow("3 days") << 3.0 << "Expires in 3 days." << QList<int>{14, 7};
        QTest::newRow("tomorrow, first launch") << 0.9 << "Expires tomorrow." << QList<int>{14, 7, 1};
        QTest::newRow("today") << 0.0 << "Expires today. Rotate it in Quillvane." << QList<int>{14, 7, 1, 0};
        QTest::newRow("30 hours overdue") << -1.25 << "Expires today. Rotate it in Quillvane."
                                          << QList<int>{14, 7, 1, 0};
    }

    // The post carries the title and the item id; a second check at the same wall time adds
    // nothing because the markers already exist.
    void aReminderIsPostedOncePerMilestone()
    {
        QFETCH(double, daysLeft);
        QFETCH(QString, body);
        QFETCH(QList<int>, markedMilestones);
        const SecretItem item = addItem("Stripe live key", daysLeft);

        m_notifier->start();
        waitForCheck();
        QCOMPARE(m_notifications->posted.size(), std::size_t(1));
        QCOMPARE(m_notifications->posted[0].title, QStringLiteral("Stripe live key"));
        QCOMPARE(m_notifications->posted[0].body, body);
        QCOMPARE(m_notifications->posted[0].itemId, QString::fromStdString(item.id));
        QCOMPARE(markers(), markerKeys(item, markedMilestones));

        runCheck(); // the same day: nothing new
        QCOMPARE(m_notifications->posted.size(), std::size_t(1));
    }

    // The first check posts at 10 days and marks only 14; three days later the item reaches 7, so
    // one more reminder is posted.
    void theNextMilestoneBringsTheNextReminder()
    {
        addItem("Deploy key", 10);
        m_notifier->start();
        waitForCheck();
        m_wallNow += days(3); // 7 days left
        runCheck();
        QCOMPARE(m_notifications->posted.size(), std::size_t(2));
        QCOMPARE(m_notifications->posted[1].body, QStringLiteral("Expires in 7 days."));
    }

    // 15 days is beyond the farthest milestone, 2.1 days overdue is past the 30-hours-overdue row
    // that still posts, the trashed item has deletedAt set, and the last has no expiresAt.
    void itemsOutsideTheMilestonesGetNothing()
    {
        addItem("Far away", 15);
        addItem("Long expired", -2.1);
        addItem("In the Trash", 1, true);
        addItem("Never expires", std::nullopt);
        m_notifier->start();
        waitForCheck();
        QVERIFY(m_notifications->posted.empty());
        QVERIFY(markers().empty());
    }

    // The double's authorization field is read at each check. While denied no marker is written,
    // so the item is still due once allowed; then one post writes three markers, because one day
    // left reaches 14, 7 and 1.
    void deniedPostsNothingAndMarksNothingUntilAllowed()
    {
        addItem("Token", 1);
        m_notifications->authorization = Authorization::denied;
        QSignalSpy status(m_notifier.get(), &ExpiryNotifier::authorizationStatusChanged);
        m_notifier->start();
        waitForCheck();
        QCOMPARE(m_notifier->authorizationStatus(), Authorization::denied);
        QVERIFY(m_notifications->posted.empty());
        QVERIFY(markers().empty());

        m_notifications->authorization = Authorization::authorized;
        runCheck();
        QCOMPARE(m_notifier->authorizationStatus(), Authorization::authorized);
        QCOMPARE(m_notifications->posted.size(), std::size_t(1));
        QCOMPARE(markers().size(), std::size_t(3));
        // notDetermined → denied → authorized: two real changes, and the
        // repeated answers of each check changed nothing.
        QCOMPARE(status.count(), 2);
    }

    // Two items at 5 days; failed posts write no marker, so the retry posts both and each marks 14
    // and 7, four markers in all.
    void aFailedPostMarksNothingAndIsRetried()
    {
        addItem("First", 5);
        addItem("Second", 5);
        m_notifications->postSucceeds = false;
        m_notifier->start();
        waitForCheck();
        QVERIFY(markers().empty());

        m_notifications->postSucceeds = true;
        runCheck();
        QCOMPARE(m_notifications->posted.size(), std::size_t(2));
        QCOMPARE(markers().size(), std::size_t(4));
    }

    // The hourly check and the wake check never overlap: the one asked for
    // while another runs waits for it, and then finds the markers written.
    void checksAskedForDuringACheckRunOnceAfterIt()
    {
        addItem("Token", 3);
        // Held replies keep the first check open while a wake, an elapsed interval and a second
        // wake ask for more; all of them fold into a single rerun, hence two checkFinished.
        m_notifications->holdReplies = true;
        QSignalSpy finished(m_notifier.get(), &ExpiryNotifier::checkFinished);
        m_notifier->start();
        QVERIFY(m_notifier->isChecking());

        emit m_events->didWake();
        passTime(ExpiryNotifier::checkInterval);
        emit m_events->didWake();
        m_notifications->holdReplies = false;
        m_notifications->releaseReplies();

        QTRY_COMPARE(finished.count(), 2);
        QVERIFY(!m_notifier->isChecking());
        QCOMPARE(m_notifications->posted.size(), std::size_t(1));
        // One more pass of the event loop shows that no third check was left queued.
        QTest::qWait(0);
        QCOMPARE(finished.count(), 2);
    }

    // No items are needed: a check runs and finishes even with nothing to post.
    void wakeAndTheHourChecks()
    {
        QSignalSpy finished(m_notifier.get(), &ExpiryNotifier::checkFinished);
        m_notifier->start();
        QTRY_COMPARE(finished.count(), 1);

        // One second short of checkInterval starts nothing; the last second does.
        passTime(ExpiryNotifier::checkInterval - 1s);
        QVERIFY(!m_notifier->isChecking());
        passTime(1s);
        QVERIFY(m_notifier->isChecking());
        QTRY_COMPARE(finished.count(), 2);

        emit m_events->didWake();
        QVERIFY(m_notifier->isChecking());
        QTRY_COMPARE(finished.count(), 3);
    }

    // The id is forwarded to the open callback as it is; the database here holds no item with it.
    void aClickOpensThatItem()
    {
        m_notifier->start();
        m_notifications->click(QStringLiteral("0F5C1D2E-0000-4000-8000-00000000DEAD")); // since deleted
        QCOMPARE(m_opened, QStringList{QStringLiteral("0F5C1D2E-0000-4000-8000-00000000DEAD")});
    }

    // Against the mock daemon, arguments 3 and 4 of Notify are the summary and body of the
    // freedesktop Notify call; the later ActionInvoked for id 1 shows the notifier maps the
    // server's id back to the item.
    void remindersReachTheNotificationServer()
    {
        TemporaryDirectory dir("quillvane-notifier");
        PrivateBus bus(dir.path() / "bus");
        const auto daemon = DbusMock::fromTemplate(bus, DbusMock::Role::session, "notification_daemon",
                                                   "org.freedesktop.Notifications", dir.path());
        FreedesktopNotifications notifications(bus.connection());
        m_notifier = makeNotifier(notifications);
        const SecretItem item = addItem("GitHub token", 1);

        m_notifier->start();
        waitForCheck();
        QCOMPARE(m_notifier->authorizationStatus(), Authorization::authorized);
        const QList<QVariantList> calls = daemon->methodCalls(notificationsPath, QStringLiteral("Notify"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].value(3).toString(), QStringLiteral("GitHub token"));
        QCOMPARE(calls[0].value(4).toString(), QStringLiteral("Expires tomorrow."));
        QCOMPARE(markers(), markerKeys(item, {14, 7, 1}));

        // The mock numbers its notifications from 1.
        daemon->emitSignal(notificationsPath, {}, QStringLiteral("ActionInvoked"), QStringLiteral("us"),
                           {1u, QStringLiteral("default")});
        QTRY_COMPARE(m_opened, QStringList{QString::fromStdString(item.id)});
        // Destroyed here, before notifications and bus, which the notifier refers to and which are
        // locals of this test.
        m_notifier.reset();
    }

    // The private bus has no notification daemon, so authorization ends as denied and nothing is
    // marked.
    void withoutANotificationServerNothingIsMarked()
    {
        TemporaryDirectory dir("quillvane-notifier");
        PrivateBus bus(dir.path() / "bus");
        FreedesktopNotifications notifications(bus.connection());
        m_notifier = makeNotifier(notifications);
        addItem("GitHub token", 1);

        m_notifier->start();
        waitForCheck();
        QCOMPARE(m_notifier->authorizationStatus(), Authorization::denied);
        QVERIFY(markers().empty());
        m_notifier.reset();
    }

private:
    // Shared by the Notify call lookup and the emitted ActionInvoked signal.
    static inline const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");

    // The clock lambdas read the member fields on each call, so tests move time by assigning them;
    // clicks append to m_opened.
    std::unique_ptr<ExpiryNotifier> makeNotifier(DesktopNotifications& notifications)
    {
        return std::make_unique<ExpiryNotifier>(
            ItemRepository(m_database->dbQueue()), SettingsRepository(m_database->dbQueue()), notifications,
            *m_events, m_tasks, [this](const QString& id) { m_opened << id; }, [this] { return m_wallNow; },
            [this] { return m_monotonicNow; });
    }

    // Fractional days become milliseconds, e.g. 0.9 days gives 77,760,000 ms after m_wallNow;
    // nullopt leaves expiresAt unset.
    SecretItem addItem(const std::string& title, std::optional<double> daysLeft, bool trashed = false)
    {
        SecretItem item;
        item.id = newIdentifier();
        item.title = title;
        item.createdAt = item.updatedAt = m_wallNow - days(100);
        if (daysLeft) {
            item.expiresAt = m_wallNow + duration_cast<milliseconds>(duration<double, days::period>(*daysLeft));
        }
        if (trashed) {
            item.deletedAt = m_wallNow - days(1);
        }
        m_database->dbQueue()->write([&](Connection& db) { insertItem(db, item); });
        return item;
    }

    std::set<std::string> markers() const
    {
        return m_database->dbQueue()->read([](Connection& db) {
            std::set<std::string> keys;
            Statement rows = db.prepare("SELECT key FROM settings WHERE key LIKE 'notified.%'");
            while (rows.step()) {
                keys.insert(rows.text(0));
            }
            return keys;
        });
    }

    // Dereferences item.expiresAt, so call it only for items that expire.
    static std::set<std::string> markerKeys(const SecretItem& item, const QList<int>& milestones)
    {
        std::set<std::string> keys;
        for (const int milestone : milestones) {
            keys.insert(ExpiryMilestones::markerKey(item.id, *item.expiresAt, milestone));
        }
        return keys;
    }

    void waitForCheck() { QTRY_VERIFY(!m_notifier->isChecking()); }

    void runCheck()
    {
        m_notifier->check();
        waitForCheck();
    }

    // Moves the monotonic clock, then calls catchUp on the notifier's IntervalTimer child so it
    // can act on the new time without waiting in real time.
    void passTime(std::chrono::milliseconds duration)
    {
        m_monotonicNow += duration;
        m_notifier->findChild<IntervalTimer*>()->catchUp();
    }

    Timestamp m_wallNow;
    std::chrono::milliseconds m_monotonicNow{0};
    QStringList m_opened;
    std::unique_ptr<AppDatabase> m_database;
    std::unique_ptr<FakeDesktopNotifications> m_notifications;
    std::unique_ptr<FakeSessionEvents> m_events;
    std::unique_ptr<ExpiryNotifier> m_notifier;
    BackgroundTasks m_tasks{2};
};

QTEST_GUILESS_MAIN(ExpiryNotifierTest)
#include "ExpiryNotifierTest.moc"
