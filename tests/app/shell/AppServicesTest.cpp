// The composition root's wiring, over the desktop's doubles and a software
// sealer: what the hot key, a notification click, the quick search, locking
// and quitting do across the services.

#include "crypto/P256PrivateKey.h"
#include "crypto/SoftwareSealer.h"
#include "doubles/FakeDesktopNotifications.h"
#include "doubles/FakeGlobalShortcut.h"
#include "doubles/FakeIdleTimeSource.h"
#include "doubles/FakeSessionEvents.h"
#include "doubles/FakeSystemClipboard.h"
#include "doubles/ScriptedFileDialogs.h"
#include "models/Identifier.h"
#include "shell/AppServices.h"
#include "ui/QuickSearchPanel.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quillvane;
using namespace quillvane::testing;
using namespace std::chrono_literals;

namespace {

// Keeps pointers to the doubles the services own.
struct Doubles
{
    // Non-owning pointers into objects moved into PlatformFacilities, so they are valid only while
    // m_services lives.
    FakeSystemClipboard* clipboard = nullptr;
    FakeSessionEvents* sessionEvents = nullptr;
    FakeDesktopNotifications* notifications = nullptr;
    FakeGlobalShortcut* shortcut = nullptr;
};

// Builds an apiKey item created 40 days ago. A given deletedAt puts it in the trash from that
// time, which the purge test uses.
SecretItem apiKey(const std::string& title, std::optional<Timestamp> deletedAt = std::nullopt)
{
    SecretItem item;
    item.id = newIdentifier();
    item.kind = SecretKind::apiKey;
    item.title = title;
    // 40 days back is older than both trash ages used below (31 and 29 days), so creation never
    // comes after deletion.
    item.createdAt = item.updatedAt = systemNow() - 40 * 24h;
    item.deletedAt = deletedAt;
    return item;
}

} // namespace

class AppServicesTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Cleared before the factory runs, so no pointer from the previous test's doubles
        // survives.
        m_doubles = {};
        // The TPM and the keychain are not used with a sealer given.
        AppServices::Config config{m_dir->filePath(QStringLiteral("zem-secret.db")), TpmDevice::fromEnvironment(),
                                   nullptr, {}, std::make_shared<SoftwareSealer>(P256PrivateKey::generate())};
        // The factory records each double before handing it over, since the unique_ptrs are empty
        // after the moves.
        config.platform = [this] {
            PlatformFacilities platform;
            auto clipboard = std::make_unique<FakeSystemClipboard>();
            auto events = std::make_unique<FakeSessionEvents>();
            auto notifications = std::make_unique<FakeDesktopNotifications>();
            auto shortcut = std::make_unique<FakeGlobalShortcut>();
            m_doubles = {clipboard.get(), events.get(), notifications.get(), shortcut.get()};
            platform.clipboard = std::move(clipboard);
            platform.sessionEvents = std::move(events);
            platform.idleTime = std::make_unique<FakeIdleTimeSource>(std::make_shared<FakeIdleTimeSource::State>());
            platform.notifications = std::move(notifications);
            platform.fileDialogs = std::make_unique<ScriptedFileDialogs>();
            platform.globalShortcut = std::move(shortcut);
            return platform;
        };
        m_services = std::make_unique<AppServices>(config);
        QVERIFY(!m_services->startupFailure());
        m_services->setMainWindowPresenter([this] { ++m_windowShown; });
        // Reset after construction, so only windows shown by the test body are counted.
        m_windowShown = 0;
    }

    void cleanup()
    {
        // The services go first, because their database file lies inside m_dir.
        m_services.reset();
        m_dir.reset();
    }

    void hotKeyShowsTheWindowWhileLockedAndTogglesTheQuickSearchOnceUnlocked()
    {
        // Presses reach the services from the event loop.
        m_services->start();
        m_doubles.shortcut->press();
        // QTRY waits for the queued press. While locked, the hot key only shows the window.
        QTRY_COMPARE(m_windowShown, 1);
        QVERIFY(!m_services->quickSearch().isVisible());

        unlock();
        // Once unlocked, presses toggle the quick search instead, and the window count stays at 1.
        m_doubles.shortcut->press();
        QTRY_VERIFY(m_services->quickSearch().isVisible());
        m_services->quickSearchModel().setQuery(QStringLiteral("pay"));
        m_doubles.shortcut->press();
        QTRY_VERIFY(!m_services->quickSearch().isVisible());
        // Hiding the quick search also clears the query typed before.
        QCOMPARE(m_services->quickSearchModel().query(), QString());
        QCOMPARE(m_windowShown, 1);
    }

    void openingFromANotificationOrTheQuickSearchSelectsExactlyThatItem()
    {
        AppNavigationState& navigation = m_services->navigation();
        navigation.setSelectedItemIds({QStringLiteral("A"), QStringLiteral("B")});

        // A notification click opens the expiring section with only that item selected, replacing
        // A and B.
        m_doubles.notifications->click(QStringLiteral("ITEM-1"));
        QCOMPARE(m_windowShown, 1);
        QCOMPARE(navigation.sidebarSelection(), SidebarSelection::section(SidebarSection::expiring));
        QCOMPARE(navigation.selectedItemIds(), QSet<QString>{QStringLiteral("ITEM-1")});

        SecretItem item = apiKey("Payments");
        // Opening from the quick search goes to the all section instead, and shows the window
        // again.
        m_services->quickSearch().onOpen(item);
        QCOMPARE(m_windowShown, 2);
        QCOMPARE(navigation.sidebarSelection(), SidebarSelection::section(SidebarSection::all));
        QCOMPARE(navigation.selectedItemIds(), QSet<QString>{QString::fromStdString(item.id)});
    }

    void lockingForgetsTheBackupPassphraseAndClearsOurCopy()
    {
        unlock();
        m_services->backup().setSessionPassphrase(SecretBytes::fromText("correct horse battery"));
        m_services->clipboard().copy(SecretBytes::fromText("sk-live"));
        QCOMPARE(m_doubles.clipboard->content, std::string("sk-live"));

        // Locking forgets the passphrase and clears the copy made while unlocked.
        m_services->session().lock();
        QVERIFY(!m_services->backup().hasSessionPassphrase());
        QCOMPARE(m_doubles.clipboard->content, std::string());
    }

    void quittingClearsOurCopyButNotAForeignOne_data()
    {
        QTest::addColumn<bool>("foreignCopyAfterOurs");
        QTest::newRow("ours") << false;
        QTest::newRow("foreign") << true;
    }

    void quittingClearsOurCopyButNotAForeignOne()
    {
        QFETCH(bool, foreignCopyAfterOurs);
        m_services->clipboard().copy(SecretBytes::fromText("sk-live"));
        if (foreignCopyAfterOurs) {
            // Another application's copy replaces ours on the clipboard, and quitting must leave
            // it alone.
            m_doubles.clipboard->foreignCopy("hello");
        }
        m_services->prepareToQuit();
        QCOMPARE(m_doubles.clipboard->content, foreignCopyAfterOurs ? std::string("hello") : std::string());
    }

    void quickSearchReturnCopiesThePrimaryValue()
    {
        unlock();
        SecretItem item = apiKey("Payments");
        SecretFields values;
        values.emplace("key", SecretBytes::fromText("sk-live-123"));
        m_services->vault().create(item, {}, values);

        m_services->quickSearch().onCopy(item);
        // The copy runs as a task, so the pool must finish before the clipboard is checked.
        m_services->tasks().waitForDone();
        QCOMPARE(m_doubles.clipboard->content, std::string("sk-live-123"));
        // A countdown starts that will clear the copy later.
        QVERIFY(m_services->clipboard().isCountingDown());
    }

    void launchPurgesTrashThirtyDaysOldOnly()
    {
        // 31 and 29 days lie on either side of the thirty-day limit.
        const SecretItem old = apiKey("Old", systemNow() - 31 * 24h);
        const SecretItem recent = apiKey("Recent", systemNow() - 29 * 24h);
        m_services->vault().create(old, {}, {});
        m_services->vault().create(recent, {}, {});

        // The purge runs at start as a task, hence the wait that follows.
        m_services->start();
        m_services->tasks().waitForDone();
        QVERIFY(!m_services->items().fetch(old.id));
        QVERIFY(m_services->items().fetch(recent.id));
    }

private:
    void unlock()
    {
        QSignalSpy finished(&m_services->session(), &VaultSession::unlockFinished);
        m_services->session().unlock();
        // Unlocking finishes asynchronously, so the test waits up to 5 seconds for unlockFinished.
        QVERIFY(finished.wait(5000));
        QVERIFY(!m_services->session().isLocked());
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    Doubles m_doubles;
    std::unique_ptr<AppServices> m_services;
    int m_windowShown = 0;
};

QTEST_MAIN(AppServicesTest)
#include "AppServicesTest.moc"
