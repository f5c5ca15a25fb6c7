// The menu commands with nothing selected: each is enabled and does only
// what its item command does with no selection (nothing), Settings… brings
// the window forward on the Settings section, Find hands over the keyboard.

#include "ui/MainWindowTestSupport.h"

#include "models/AppNavigationState.h"
#include "models/ItemActions.h"
#include "ui/AppMenus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

using namespace quillvane;
using namespace quillvane::testing;

// Each test function gets a fresh rig, main window and menus from init(), and the three counters
// record how often the menus call back into the window.
class AppMenusTest : public QObject
{
    Q_OBJECT

private slots:
    // The counters are zeroed before the menus are built, and the three lambdas fill the callback
    // slots of Commands in order: show, search, quit.
    void init()
    {
        m_rig = std::make_unique<MainWindowRig>();
        m_window = std::make_unique<QMainWindow>();
        m_shown = m_searched = m_quit = 0;
        m_menus = std::make_unique<AppMenus>(
            *m_window->menuBar(),
            AppMenus::Commands{m_rig->services->actions(), m_rig->services->session(),
                               m_rig->services->navigation(), [this] { ++m_shown; }, [this] { ++m_searched; },
                               [this] { ++m_quit; }});
    }

    // Menus go first: they were built over this window's menu bar and the rig's services, so they
    // must not outlive either.
    void cleanup()
    {
        m_menus.reset();
        m_window.reset();
        m_rig.reset();
    }

    // Each row gives the name AppMenus::command() looks the action up by and the shortcut it must
    // carry; the lock row relies on the session starting locked, as checked below.
    void itemCommandsWithNoSelectionDoNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QKeySequence>("shortcut");

        QTest::newRow("Copy Username") << "copyUsername" << QKeySequence(QStringLiteral("Ctrl+Shift+C"));
        QTest::newRow("Copy URL") << "copyUrl" << QKeySequence(QStringLiteral("Ctrl+Alt+C"));
        QTest::newRow("Edit…") << "edit" << QKeySequence(QStringLiteral("Ctrl+E"));
        QTest::newRow("Delete Permanently") << "deletePermanently" << QKeySequence(QStringLiteral("Ctrl+Shift+Del"));
        QTest::newRow("Lock Vault while locked") << "lockVault" << QKeySequence(QStringLiteral("Ctrl+L"));
    }

    void itemCommandsWithNoSelectionDoNothing()
    {
        QFETCH(QString, command);
        QFETCH(QKeySequence, shortcut);

        // With an item in the vault, doing nothing comes from the empty selection rather than from
        // an empty vault.
        m_rig->create("Payments");
        QAction* action = m_menus->command(command);
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        QCOMPARE(action->shortcut(), shortcut);
        action->trigger();

        // Each check covers one possible effect: no form opened, nothing queued for purge, no
        // error, an empty clipboard, and a session still locked with no lock time recorded.
        ItemActions& actions = m_rig->services->actions();
        QVERIFY(!actions.form());
        QVERIFY(actions.pendingPurge().empty());
        QCOMPARE(actions.lastError(), QString());
        QCOMPARE(m_rig->clipboard->content, std::string());
        QVERIFY(m_rig->services->session().isLocked());
        QVERIFY(!m_rig->services->session().lockedAt());
    }

    void newItemOpensAFormWithoutAKind()
    {
        // Unlike the item commands, New Item needs no selection; its form starts with no kind
        // chosen.
        m_menus->command(QStringLiteral("newItem"))->trigger();
        ItemFormModel* form = m_rig->services->actions().form();
        QVERIFY(form);
        QCOMPARE(form->kind(), std::optional<SecretKind>());
    }

    void settingsShowsTheWindowOnTheSettingsSection()
    {
        QAction* settings = m_menus->command(QStringLiteral("settings"));
        QCOMPARE(settings->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
        settings->trigger();
        // Polled with events running, so a callback delivered through the event loop still counts.
        QTRY_COMPARE(m_shown, 1);
        QVERIFY(m_rig->services->navigation().sidebarSelection().isSettings());
    }

    void findHandsTheKeyboardToTheSearch()
    {
        m_menus->command(QStringLiteral("find"))->trigger();
        // Find calls only the search callback, synchronously; the quit callback stays untouched.
        QCOMPARE(m_searched, 1);
        QCOMPARE(m_quit, 0);
    }

private:
    std::unique_ptr<MainWindowRig> m_rig;
    std::unique_ptr<QMainWindow> m_window;
    std::unique_ptr<AppMenus> m_menus;
    int m_shown = 0;
    int m_searched = 0;
    int m_quit = 0;
};

QTEST_MAIN(AppMenusTest)
#include "AppMenusTest.moc"
