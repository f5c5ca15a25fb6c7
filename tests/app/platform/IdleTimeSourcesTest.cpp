/*
 * Checks each idle-time source against a live counterpart: a private Xvfb server for the X
 * screensaver counter, and dbusmock objects on a private session bus for the ScreenSaver and
 * Mutter services. initTestCase builds the one bus that every D-Bus test shares. start puts a mock
 * on that bus that owns a service's name and answers its idle method with the given Python code,
 * and makeSource builds the matching source over the same bus. The chain test puts an X source
 * with no connection first, then ScreenSaver, then Mutter, and expects the first one that answers
 * to supply both the seconds and the name.
 */
#include "support/DbusMock.h"
#include "support/PrivateBus.h"
#include "support/TemporaryDirectory.h"
#include "support/Xvfb.h"

#include "platform/IdleTimeSourceChain.h"
#include "platform/MutterIdleTimeSource.h"
#include "platform/ScreenSaverIdleTimeSource.h"
#include "platform/XcbIdleTimeSource.h"

#include <QtTest>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <memory>

using namespace quillvane;
using namespace quillvane::testing;

namespace {

// A desktop service that hands out idle time over D-Bus, played by dbusmock.
struct IdleService
{
    // The name the mock owns on the bus; start also passes it as the mock's interface.
    std::string busName;
    std::string path;
    // The method the source calls. replySignature is the D-Bus type of the reply: u (32-bit
    // unsigned) for ScreenSaver, t (64-bit unsigned) for Mutter.
    QString method;
    QString replySignature;
};

const IdleService screenSaver{"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                              QStringLiteral("GetSessionIdleTime"), QStringLiteral("u")};
const IdleService mutter{"org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core",
                         QStringLiteral("GetIdletime"), QStringLiteral("t")};

} // namespace

// Lets addColumn and QFETCH carry optional seconds, with an empty optional for the row in which no
// source answers.
Q_DECLARE_METATYPE(std::optional<double>)

// Each source of idle time against the real thing where a test can have it:
// a private Xvfb for the X server's counter, dbusmock services on a private
// session bus for the two D-Bus ones.
class IdleTimeSourcesTest : public QObject
{
    Q_OBJECT

private slots:
    // One private bus, under the test's temporary directory, shared by every D-Bus test below.
    void initTestCase() { m_bus = std::make_unique<PrivateBus>(m_dir.path() / "bus"); }

    void theXServersCounterGivesTheIdleTime()
    {
        Xvfb xvfb(m_dir.path());
        // Connects straight to the Xvfb display rather than through Qt, because the test
        // application runs without a GUI.
        xcb_connection_t* connection = xcb_connect(xvfb.display().c_str(), nullptr);
        QVERIFY(!xcb_connection_has_error(connection));
        XcbIdleTimeSource source(connection);
        QVERIFY(source.isAvailable());
        QCOMPARE(source.name(), QStringLiteral("X11"));

        // Nobody types on the test's server: the counter only grows...
        const auto first = source.secondsSinceLastInput();
        QVERIFY(first && *first >= 0);
        // Polls for up to three seconds until the counter passes the first reading by 0.2 s, which
        // shows it keeps counting while there is no input.
        QTRY_VERIFY_WITH_TIMEOUT(*source.secondsSinceLastInput() >= *first + 0.2, 3000);
        // ...until the server is told of activity, as input would.
        const double before = *source.secondsSinceLastInput();
        // The server treats a screen saver reset as user activity, so the idle counter starts
        // again; the flush sends the request before the next read.
        xcb_force_screen_saver(connection, XCB_SCREEN_SAVER_RESET);
        xcb_flush(connection);
        QVERIFY(*source.secondsSinceLastInput() < before);
        xcb_disconnect(connection);
    }

    void withoutAnXConnectionTheCounterIsUnavailable()
    {
        // A null connection must give an unavailable source with an empty reading, not a crash.
        XcbIdleTimeSource none(nullptr);
        QVERIFY(!none.isAvailable());
        QVERIFY(!none.secondsSinceLastInput());
        // Without an X connection of Qt's (Wayland, offscreen, here no
        // GUI at all) the application's source is unavailable too.
        QVERIFY(!XcbIdleTimeSource::forApplication()->isAvailable());
    }

    void dbusServicesGiveMillisecondsAsSeconds_data()
    {
        QTest::addColumn<bool>("mutterSource");
        QTest::addColumn<QString>("name");
        QTest::newRow("freedesktop screen saver") << false << "ScreenSaver";
        QTest::newRow("Mutter idle monitor") << true << "Mutter";
    }

    void dbusServicesGiveMillisecondsAsSeconds()
    {
        QFETCH(bool, mutterSource);
        QFETCH(QString, name);
        // The data row picks the service, and the same 90500 ms reply must come back as 90.5
        // seconds from either source.
        const IdleService& service = mutterSource ? mutter : screenSaver;
        const auto source = makeSource(mutterSource);
        QCOMPARE(source->name(), name);
        QVERIFY(!source->isAvailable()); // nobody owns the name yet

        // The mock's Python code returns 90500 milliseconds; the test expects 90500 / 1000 = 90.5
        // seconds.
        auto mock = start(service, "ret = 90500");
        QCOMPARE(source->secondsSinceLastInput(), std::optional<double>(90.5));
        QVERIFY(source->isAvailable());

        // Stopping the mock releases the name, and the same source object must then report itself
        // unavailable.
        mock->stop();
        QVERIFY(!source->isAvailable());
    }

    // GNOME owns the screen saver's name but answers GetSessionIdleTime
    // with an error.
    void aServiceWithoutTheMethodIsUnavailable()
    {
        // The mock owns the ScreenSaver name but has no methods added, so GetSessionIdleTime fails
        // and the source must say it is unavailable.
        auto mock = DbusMock::object(*m_bus, screenSaver.busName, screenSaver.path, screenSaver.busName, m_dir.path());
        ScreenSaverIdleTimeSource source(m_bus->connection());
        QVERIFY(!source.isAvailable());
    }

    void theChainTakesTheFirstSourceThatAnswers_data()
    {
        QTest::addColumn<bool>("screenSaverRuns");
        QTest::addColumn<bool>("mutterRuns");
        QTest::addColumn<QString>("answeredBy");
        QTest::addColumn<std::optional<double>>("seconds");
        // With both services running, ScreenSaver comes before Mutter in the chain, so its 12 s
        // wins over Mutter's 34 s.
        QTest::newRow("both") << true << true << "ScreenSaver" << std::optional<double>(12.0);
        QTest::newRow("Mutter alone") << false << true << "Mutter" << std::optional<double>(34.0);
        // With neither running, the chain gives no reading and an empty name.
        QTest::newRow("none") << false << false << "" << std::optional<double>();
    }

    void theChainTakesTheFirstSourceThatAnswers()
    {
        QFETCH(bool, screenSaverRuns);
        QFETCH(bool, mutterRuns);
        QFETCH(QString, answeredBy);
        QFETCH(std::optional<double>, seconds);
        std::unique_ptr<DbusMock> screenSaverMock = screenSaverRuns ? start(screenSaver, "ret = 12000") : nullptr;
        std::unique_ptr<DbusMock> mutterMock = mutterRuns ? start(mutter, "ret = 34000") : nullptr;
        std::vector<std::unique_ptr<IdleTimeSource>> sources;
        // A source with no X connection leads the chain and must be passed over.
        sources.push_back(std::make_unique<XcbIdleTimeSource>(nullptr)); // as on Wayland
        sources.push_back(makeSource(false));
        sources.push_back(makeSource(true));
        IdleTimeSourceChain chain(std::move(sources));

        QCOMPARE(chain.secondsSinceLastInput(), seconds);
        QCOMPARE(chain.name(), answeredBy);
        // The chain is available exactly when one of its sources gave a reading.
        QCOMPARE(chain.isAvailable(), seconds.has_value());
    }

private:
    std::unique_ptr<IdleTimeSource> makeSource(bool mutterSource) const
    {
        if (mutterSource) {
            return std::make_unique<MutterIdleTimeSource>(m_bus->connection());
        }
        return std::make_unique<ScreenSaverIdleTimeSource>(m_bus->connection());
    }

    // Puts a mock on the bus that owns the service's name and path, with an idle method that takes
    // no arguments and runs code to build its reply. The caller keeps the returned pointer for as
    // long as the service should run.
    std::unique_ptr<DbusMock> start(const IdleService& service, const QString& code) const
    {
        auto mock = DbusMock::object(*m_bus, service.busName, service.path, service.busName, m_dir.path());
        mock->addMethod(QString::fromStdString(service.path), {}, service.method, {}, service.replySignature, code);
        return mock;
    }

    TemporaryDirectory m_dir{"quillvane-idle"};
    std::unique_ptr<PrivateBus> m_bus;
};

QTEST_GUILESS_MAIN(IdleTimeSourcesTest)
#include "IdleTimeSourcesTest.moc"
