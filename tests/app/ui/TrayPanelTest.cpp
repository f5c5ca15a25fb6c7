/*
 * Exercises the tray panel against a real vault session whose password prompt is answered by a
 * scripted sealer, so each test decides when an unlock ends and how. Each test builds a Rig that
 * wires the sealer, in-memory database, vault, clipboard service, background tasks, session and
 * panel, and records the titles reaching the panel's copy and open callbacks. Tests drive the
 * panel through popUp, hide, key clicks and clicks on buttons found by object name. They then
 * check which form shows, how many prompts the sealer saw and which signals fired. The placement
 * tests call the static layout function directly, with no widget shown.
 */
#include "models/QuickSearchTestItems.h"

#include "common/BackgroundTasks.h"
#include "doubles/FakeSystemClipboard.h"
#include "doubles/ScriptedSealer.h"
#include "domain/SecretVault.h"
#include "services/ClipboardService.h"
#include "services/VaultSession.h"
#include "shell/AppLanguage.h"
#include "ui/AppTheme.h"
#include "ui/QuickSearchRow.h"
#include "ui/QuickSearchView.h"
#include "ui/TrayPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <memory>

using namespace quillvane;
using namespace quillvane::testing;
using namespace std::chrono_literals;
using Answer = ScriptedSealer::Answer;

namespace {

// A tray panel over a vault whose password prompt the test answers,
// recording what it copied and opened.
struct Rig
{
    Rig()
    {
        // The callbacks only record titles, so a test compares lists of names instead of reading a
        // clipboard or a browser.
        panel.onCopy = [this](const SecretItem& item) { copied << QString::fromStdString(item.title); };
        panel.onOpen = [this](const SecretItem& item) { opened << QString::fromStdString(item.title); };
    }
    // No worker may stay blocked on a prompt when the members go.
    ~Rig() { sealer->dismissAll(); }

    // Each call starts naming again at "Item 0", so two calls add repeated titles; the count of
    // items still grows by `count`.
    void addItems(int count)
    {
        for (int i = 0; i < count; ++i) {
            // The number passed is i + 1, so the first item gets 1, the second 2, and so on.
            addItem(database, "Item " + std::to_string(i), i + 1, "service");
        }
    }

    // Answers the prompt that shows and waits for the attempt to end.
    [[nodiscard]] bool answer(Answer reply)
    {
        // The spy must exist before the answer, since unlockFinished can fire while the answer is
        // being handled. Returns false if the sealer had no prompt to answer or the attempt did
        // not end within 5 seconds.
        QSignalSpy finished(&session, &VaultSession::unlockFinished);
        return sealer->answer(reply) && finished.wait(5000);
    }

    [[nodiscard]] bool unlock()
    {
        // unlock() only starts the attempt; the prompt shows on a worker and is confirmed by
        // answer().
        session.unlock();
        return answer(Answer::confirm);
    }

    // The two forms are exclusive, so each check tests all three parts and a panel showing a mix
    // of both forms fails both checks.
    bool showsLockedForm() const
    {
        return lockedRow()->isVisible() && !panel.searchView()->isVisible() && !button("lockNowButton")->isVisible();
    }
    bool showsUnlockedForm() const
    {
        return !lockedRow()->isVisible() && panel.searchView()->isVisible() && button("lockNowButton")->isVisible();
    }

    // The label's parent is the whole locked row, so its visibility also covers the unlock button
    // beside the text.
    QWidget* lockedRow() const { return panel.findChild<QLabel*>(QStringLiteral("lockedText"))->parentWidget(); }
    QAbstractButton* button(const char* name) const
    {
        // Buttons are looked up by object name among all of the panel's descendants.
        return panel.findChild<QAbstractButton*>(QLatin1String(name));
    }

    // Declaration order is construction order: the sealer comes before the vault that takes it,
    // and the session before the panel that uses it; destruction runs in reverse, after the
    // destructor has dismissed any prompt.
    std::shared_ptr<ScriptedSealer> sealer = std::make_shared<ScriptedSealer>();
    AppDatabase database = AppDatabase::inMemory();
    SecretVault vault{database, sealer};
    FakeSystemClipboard systemClipboard;
    ClipboardService clipboard{systemClipboard, [] { return 45; }, [] { return 0ms; }};
    BackgroundTasks tasks;
    VaultSession session{vault, clipboard, tasks};
    // The clock lambda returns quickSearchNow on every call, so the panel's results don't depend
    // on the real time.
    TrayPanel panel{session, ItemRepository(database.dbQueue()), [] { return quickSearchNow; }};
    QStringList copied;
    QStringList opened;
};

} // namespace

class TrayPanelTest : public QObject
{
    Q_OBJECT

private slots:
    // Opening while locked asks at once, and only once however often the
    // panel opens while the prompt shows; the answer brings the search.
    void openingWhileLockedStartsTheUnlockOnce()
    {
        Rig rig;
        rig.addItems(2);
        // Opening while locked starts the unlock itself, with no click.
        rig.panel.popUp(QRect());
        QVERIFY(rig.showsLockedForm());
        QCOMPARE(rig.panel.findChild<QLabel*>(QStringLiteral("lockedText"))->text(),
                 QStringLiteral("Vault is locked"));
        // The prompt appears from a worker, so the count is polled until it reaches 1.
        QTRY_COMPARE(rig.sealer->promptsShown(), 1);
        QVERIFY(!rig.button("unlockButton")->isEnabled());

        // Hiding, reopening and clicking the still-disabled button must not start a second attempt
        // while the first prompt shows.
        rig.panel.hide();
        rig.panel.popUp(QRect());
        rig.button("unlockButton")->click();
        QVERIFY(rig.answer(Answer::confirm));
        // Still one prompt: neither the second popUp nor the click asked again.
        QCOMPARE(rig.sealer->promptsShown(), 1);

        QVERIFY(!rig.session.isLocked());
        // The panel stays open after the unlock and swaps to the search form in place.
        QVERIFY(rig.panel.isVisible());
        QVERIFY(rig.showsUnlockedForm());
        QCOMPARE(rig.panel.searchView()->visibleRows().size(), std::size_t(2));
    }

    // A cancelled prompt leaves the locked form, its button usable again,
    // and no error text in the panel; unlocking with the button gives the
    // keyboard to the search.
    void aCancelledUnlockStaysLocked()
    {
        Rig rig;
        rig.panel.popUp(QRect());
        // popUp already started the unlock, so the dismissal answers that prompt; nothing was
        // clicked.
        QVERIFY(rig.answer(Answer::dismiss));
        QVERIFY(rig.session.isLocked());
        QVERIFY(rig.showsLockedForm());
        QVERIFY(rig.button("unlockButton")->isEnabled());

        rig.button("unlockButton")->click();
        QVERIFY(rig.answer(Answer::confirm));
        QVERIFY(rig.showsUnlockedForm());
        // Focus moves only after events are processed, so it is polled.
        QTRY_COMPARE(QApplication::focusWidget(), rig.panel.searchView()->searchField());
    }

    // Its own model keeps five results, searched again at every opening.
    void theSearchShowsAtMostFiveFreshResults()
    {
        Rig rig;
        // Unlocking before the first popUp means opening the panel asks for nothing.
        QVERIFY(rig.unlock());
        // The items are added after the unlock; the opening's search still finds them.
        rig.addItems(2);
        rig.panel.popUp(QRect());
        QVERIFY(rig.showsUnlockedForm());
        QCOMPARE(rig.panel.model().limit(), TrayPanel::resultLimit);
        QCOMPARE(rig.panel.searchView()->visibleRows().size(), std::size_t(2));

        rig.panel.hide();
        // Six more make eight items in all, so the five rows seen next show both the limit and a
        // search run again at this opening.
        rig.addItems(6);
        rig.panel.popUp(QRect());
        QCOMPARE(rig.panel.searchView()->visibleRows().size(), std::size_t(5));
        QCOMPARE(rig.panel.width(), TrayPanel::panelWidth);
        // The single prompt is the one from rig.unlock(); reopening an unlocked panel never asks.
        QCOMPARE(rig.sealer->promptsShown(), 1);
    }

    void keysCopyOpenAndHide_data()
    {
        // Each row gives a key and the titles it should copy and open; in every row the panel ends
        // hidden.
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QStringList>("copied");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("return copies") << QKeyCombination(Qt::Key_Return) << QStringList{"Item 0"} << QStringList();
        QTest::newRow("ctrl+return opens") << QKeyCombination(Qt::ControlModifier, Qt::Key_Return) << QStringList()
                                           << QStringList{"Item 0"};
        QTest::newRow("escape hides") << QKeyCombination(Qt::Key_Escape) << QStringList() << QStringList();
    }
    void keysCopyOpenAndHide()
    {
        QFETCH(QKeyCombination, key);
        QFETCH(QStringList, copied);
        QFETCH(QStringList, opened);
        Rig rig;
        rig.addItems(2);
        QVERIFY(rig.unlock());
        rig.panel.popUp(QRect());
        // The key reaches the search field only once the panel is the active window.
        QVERIFY(QTest::qWaitForWindowActive(&rig.panel));
        // The key goes to the search field, not the panel, as typed keys would; the first row,
        // "Item 0", is the one acted on.
        QTest::keyClick(rig.panel.searchView()->searchField(), key.key(), key.keyboardModifiers());
        QCOMPARE(rig.copied, copied);
        QCOMPARE(rig.opened, opened);
        QVERIFY(!rig.panel.isVisible());
    }

    // The row of commands: each hides the panel and does its one thing.
    void commands()
    {
        Rig rig;
        QVERIFY(rig.unlock());
        QSignalSpy window(&rig.panel, &TrayPanel::showWindowRequested);
        QSignalSpy settings(&rig.panel, &TrayPanel::settingsRequested);
        QSignalSpy quit(&rig.panel, &TrayPanel::quitRequested);
        // Each command hides the panel, so the lambda reopens it before every click.
        const auto click = [&rig](const char* name) {
            rig.panel.popUp(QRect());
            rig.button(name)->click();
            QVERIFY(!rig.panel.isVisible());
        };
        click("openButton");
        click("settingsButton");
        click("quitButton");
        QCOMPARE(window.size(), 1);
        QCOMPARE(settings.size(), 1);
        QCOMPARE(quit.size(), 1);

        // Lock Now locks at once; the count stays at 1 because locking, and opening while
        // unlocked, start no prompt.
        click("lockNowButton");
        QVERIFY(rig.session.isLocked());
        QCOMPARE(rig.sealer->promptsShown(), 1);
    }

    // Another window taking the focus hides the panel, but not while the
    // password prompt of an unlock has it.
    void losingTheFocusHidesUnlessUnlocking()
    {
        Rig rig;
        // Opening while locked starts an unlock, so the prompt is pending during the focus change
        // below.
        rig.panel.popUp(QRect());
        QVERIFY(QTest::qWaitForWindowActive(&rig.panel));
        // A plain window takes the focus, standing in for the password prompt.
        QWidget prompt;
        prompt.show();
        prompt.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&prompt));
        // The panel survives losing the focus because an unlock is in progress.
        QVERIFY(rig.panel.isVisible());
        QVERIFY(rig.answer(Answer::confirm));
        // After the unlock the panel takes the focus back.
        QTRY_VERIFY(rig.panel.isActiveWindow());

        // With no unlock pending, the same focus change now hides the panel.
        prompt.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&prompt));
        QTRY_VERIFY(!rig.panel.isVisible());
    }

    // A language switch retranslates the open panel in both its forms.
    void followsTheLanguage()
    {
        // A temporary settings file keeps the language choice away from any real settings.
        QTemporaryDir directory;
        QSettings defaults(directory.filePath(QStringLiteral("quillvane.conf")), QSettings::IniFormat);
        AppLanguage language(defaults);
        language.switchTo(AppLocale::en);
        Rig rig;
        // Opening while locked starts a prompt; the texts of the hidden unlocked form are read as
        // well, so both forms must be retranslated.
        rig.panel.popUp(QRect());
        const auto texts = [&rig] {
            return QStringList{rig.panel.findChild<QLabel*>(QStringLiteral("lockedText"))->text(),
                               rig.button("unlockButton")->text(),
                               rig.button("lockNowButton")->text(),
                               rig.button("openButton")->text(),
                               rig.button("settingsButton")->text(),
                               rig.button("quitButton")->text(),
                               rig.panel.searchView()->searchField()->placeholderText()};
        };
        const QStringList english{"Vault is locked", "Unlock…", "Lock Now", "Open", "Settings…", "Quit",
                                  "Search secrets"};
        QCOMPARE(texts(), english);

        language.switchTo(AppLocale::vi);
        QCOMPARE(texts(), (QStringList{"Kho bí mật đang khóa", "Mở khóa…", "Khóa ngay", "Mở", "Cài đặt…", "Thoát",
                                       "Tìm bí mật"}));
        // Answers the prompt started by popUp, switching to the unlocked form with Vietnamese
        // already active.
        QVERIFY(rig.answer(Answer::confirm));
        QVERIFY(rig.showsUnlockedForm());
        // The rig has no items, so the search view shows its empty text.
        QCOMPARE(rig.panel.searchView()->emptyText(), QStringLiteral("Chưa có mục nào"));

        // Switching back while unlocked must retranslate both forms again, including the one now
        // hidden.
        language.switchTo(AppLocale::en);
        QCOMPARE(texts(), english);
        QCOMPARE(rig.panel.searchView()->emptyText(), QStringLiteral("No items yet"));
    }

    // A theme switch reaches the panel's own tones: the links, the hints.
    void followsTheTheme()
    {
        Rig rig;
        QVERIFY(rig.unlock());
        rig.panel.popUp(QRect());
        AppTheme theme;
        const auto linkColor = [&rig] {
            // Palette changes arrive as posted events, which are delivered before the colour is
            // read.
            QCoreApplication::sendPostedEvents();
            // The command buttons draw their text in the theme's Link colour.
            return rig.button("openButton")->palette().color(QPalette::ButtonText);
        };
        theme.apply(ThemePreference::dark);
        QCOMPARE(linkColor(), AppTheme::darkPalette().color(QPalette::Link));
        theme.apply(ThemePreference::light);
        QCOMPARE(linkColor(), AppTheme::lightPalette().color(QPalette::Link));
        // Restores the system preference so later tests in the same application don't inherit a
        // light palette.
        theme.apply(ThemePreference::system);
    }

    // Opened above an icon at the bottom, the panel keeps its bottom edge
    // on the icon as the results change its height.
    void staysOnTheIconAsItsHeightChanges()
    {
        Rig rig;
        rig.addItems(5);
        QVERIFY(rig.unlock());
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // The icon is 24 pixels high with top at bottom − 23, so its bottom row is the available
        // area's bottom row.
        const QRect icon(available.center().x(), available.bottom() - 23, 24, 24);
        rig.panel.popUp(icon);
        // QRect's bottom is top + height − 1, so the panel's last row sits just above the icon's
        // top.
        QCOMPARE(rig.panel.geometry().bottom(), icon.top() - 1);
        // "zzz" matches none of the "Item n" titles, so the list shrinks and the panel grows
        // shorter.
        rig.panel.model().setQuery(QStringLiteral("zzz"));
        // Delivers the posted resize so the geometry below is the new one.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(rig.panel.geometry().bottom(), icon.top() - 1);
    }

    void placement_data()
    {
        // Each row gives the anchor, the screen's available area and the expected top-left corner
        // for a 360 × 300 panel.
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("topLeft");
        const QSize screen(1920, 1080);
        // Centred on the icon: QRect(1500, 0, 24, 24).center().x() is 1511, minus half the width
        // 180 gives 1331; the top is the icon's bottom 23 plus 1.
        QTest::newRow("under an icon in a top bar")
            << QRect(1500, 0, 24, 24) << QRect(QPoint(0, 24), screen - QSize(0, 24)) << QPoint(1331, 24);
        // Above a bottom bar: the icon's top is 1050, so the panel's top is 1050 − 300 = 750 and
        // its bottom row is 1049.
        QTest::newRow("above an icon in a bottom bar")
            << QRect(1500, 1050, 24, 30) << QRect(QPoint(0, 0), screen - QSize(0, 30)) << QPoint(1331, 750);
        // Centring on 1909 would reach 1729 + 360 = 2089, past 1920, so x is clamped to 1920 − 360
        // = 1560.
        QTest::newRow("kept inside the right edge")
            << QRect(1900, 0, 20, 24) << QRect(QPoint(0, 24), screen - QSize(0, 24)) << QPoint(1560, 24);
        // Centring on x 2000 would give 1820, left of the second screen's edge, so x is clamped to
        // 1920; y is one below the 1 × 1 anchor.
        QTest::newRow("at the pointer, on a second screen")
            << QRect(2000, 300, 1, 1) << QRect(QPoint(1920, 0), screen) << QPoint(1920, 301);
    }
    // A panel 360 × 300.
    void placement()
    {
        QFETCH(QRect, anchor);
        QFETCH(QRect, available);
        QFETCH(QPoint, topLeft);
        // placement is a pure function of anchor, size and available area, so it is tested without
        // showing the panel.
        QCOMPARE(TrayPanel::placement(anchor, QSize(TrayPanel::panelWidth, 300), available), topLeft);
    }
};

QTEST_MAIN(TrayPanelTest)
#include "TrayPanelTest.moc"
