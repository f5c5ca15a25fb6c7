/*
 * Drives the quick search panel with real keys, mouse events and window activation over an
 * in-memory database, checking which item each gesture copies or opens, when the panel hides, and
 * where it is placed. The Rig routes the panel's copy and open callbacks into lists of titles,
 * which the tests compare, while the model's selected index and query expose the state behind the
 * view. Items come from the shared addItem helper, and the model's clock is fixed to
 * quickSearchNow, so results never depend on the real time.
 */
#include "models/QuickSearchTestItems.h"

#include "models/QuickSearchModel.h"
#include "ui/QuickSearchPanel.h"
#include "ui/QuickSearchRow.h"
#include "ui/QuickSearchView.h"

#include <QEnterEvent>
#include <QLineEdit>
#include <QtTest>

using namespace quillvane;
using namespace quillvane::testing;

namespace {

// A panel over three items ("Alpha" most recently used, then "Bravo",
// then "Charlie"), recording what it copied and opened.
struct Rig
{
    Rig()
    {
        // The callbacks only record titles, so a test sees exactly what a gesture copied or opened
        // and in what order.
        panel.onCopy = [this](const SecretItem& item) { copied << QString::fromStdString(item.title); };
        panel.onOpen = [this](const SecretItem& item) { opened << QString::fromStdString(item.title); };
    }

    void addThreeItems()
    {
        // Alpha has "aws", "ops" and an environment, Bravo only "bob", and Charlie nothing, giving
        // the three caption cases checked in rowsShowTitleCaptionAndHighlight.
        addItem(database, "Alpha", 1, "aws", "ops", DeploymentEnvironment::prod);
        addItem(database, "Bravo", 2, "", "bob");
        addItem(database, "Charlie", 3);
    }

    QLineEdit* field() const { return panel.view()->searchField(); }

    AppDatabase database = AppDatabase::inMemory();
    // Reads through a repository over the same database the rig fills, so items added after
    // construction still appear on the next query.
    QuickSearchModel model{ItemRepository(database.dbQueue()), QuickSearchModel::panelLimit,
                           [] { return quickSearchNow; }};
    // Declared after the model it is built over, so the model exists first and outlives it.
    QuickSearchPanel panel{model};
    QStringList copied;
    QStringList opened;
};

} // namespace

class QuickSearchPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void keyboard_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<QStringList>("copied");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("selected");
        using Keys = QList<QKeyCombination>;
        const QKeyCombination down(Qt::Key_Down);
        const QKeyCombination up(Qt::Key_Up);
        const QKeyCombination enter(Qt::Key_Return);
        const QKeyCombination ctrlEnter(Qt::ControlModifier, Qt::Key_Return);
        // One Down from the first row moves the selection from 0 to 1.
        QTest::newRow("down") << "" << Keys{down} << QStringList() << QStringList() << true << 1;
        // With three rows, Up from row 0 wraps to row 2.
        QTest::newRow("up from the first wraps to the last") << "" << Keys{up} << QStringList() << QStringList()
                                                             << true << 2;
        // Three Downs go 0→1→2, then wrap back to 0.
        QTest::newRow("down from the last wraps to the first")
            << "" << Keys{down, down, down} << QStringList() << QStringList() << true << 0;
        // The panel hides after copying, and the selection reads 0 again.
        QTest::newRow("return copies the best match") << "" << Keys{enter} << QStringList{"Alpha"} << QStringList()
                                                      << false << 0;
        QTest::newRow("return copies the highlighted row")
            << "" << Keys{down, enter} << QStringList{"Bravo"} << QStringList() << false << 0;
        QTest::newRow("return after typing copies the match")
            << "char" << Keys{enter} << QStringList{"Charlie"} << QStringList() << false << 0;
        // Up selects Charlie, and Ctrl+Return opens it instead of copying.
        QTest::newRow("ctrl+return opens") << "" << Keys{up, ctrlEnter} << QStringList() << QStringList{"Charlie"}
                                           << false << 0;
        // With no rows nothing is copied or opened, and the panel stays up.
        QTest::newRow("ctrl+return with no results does nothing")
            << "zzz" << Keys{ctrlEnter} << QStringList() << QStringList() << true << 0;
        QTest::newRow("escape hides") << "bra" << Keys{Qt::Key_Escape} << QStringList() << QStringList() << false
                                      << 0;
    }
    // Keys typed into the search field; every hiding clears the query.
    void keyboard()
    {
        QFETCH(QString, typed);
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(QStringList, copied);
        QFETCH(QStringList, opened);
        QFETCH(bool, visible);
        QFETCH(int, selected);
        Rig rig;
        rig.addThreeItems();
        rig.panel.present();
        // Waits for activation so the typed keys reach the search field.
        QVERIFY(QTest::qWaitForWindowActive(&rig.panel));
        QTest::keyClicks(rig.field(), typed);
        for (const QKeyCombination key : keys) {
            QTest::keyClick(rig.field(), key.key(), key.keyboardModifiers());
        }
        QCOMPARE(rig.copied, copied);
        QCOMPARE(rig.opened, opened);
        QCOMPARE(rig.panel.isVisible(), visible);
        QCOMPARE(rig.model.selectedIndex(), selected);
        // Each hiding path must leave both the model's query and the field empty.
        if (!visible) {
            QCOMPARE(rig.model.query(), QString());
            QCOMPARE(rig.field()->text(), QString());
        }
    }

    void rowsShowTitleCaptionAndHighlight()
    {
        Rig rig;
        rig.addThreeItems();
        rig.panel.present();
        const std::vector<QuickSearchRow*> rows = rig.panel.view()->visibleRows();
        QCOMPARE(rows.size(), std::size_t(3));
        QCOMPARE(rows[0]->title(), QStringLiteral("Alpha"));
        // Fields are joined with " · "; Charlie, with no fields, has an empty caption.
        QCOMPARE(rows[0]->caption(), QStringLiteral("aws · ops"));
        QCOMPARE(rows[1]->caption(), QStringLiteral("bob"));
        QCOMPARE(rows[2]->caption(), QString());
        QVERIFY(rows[0]->isHighlighted());
        QVERIFY(!rows[1]->isHighlighted());
        QCOMPARE(rig.panel.view()->width(), QuickSearchView::fixedWidth);
    }

    void hoveringSelectsAndClickingCopies()
    {
        Rig rig;
        rig.addThreeItems();
        rig.panel.present();
        QuickSearchRow* third = rig.panel.view()->visibleRows()[2];
        // Sent straight to the row to simulate the pointer entering it without moving the real
        // cursor.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(third, &enter);
        QCOMPARE(rig.model.selectedIndex(), 2);
        QVERIFY(third->isHighlighted());

        // The click copies the clicked row, Bravo, although hovering had selected the third.
        QTest::mouseClick(rig.panel.view()->visibleRows()[1], Qt::LeftButton);
        QCOMPARE(rig.copied, QStringList{"Bravo"});
        QVERIFY(!rig.panel.isVisible());
    }

    void emptyResultsSayWhy()
    {
        Rig rig;
        rig.panel.present();
        QVERIFY(QTest::qWaitForWindowActive(&rig.panel));
        // With no items at all, the text says there are none rather than that nothing matched.
        QCOMPARE(rig.panel.view()->emptyText(), QStringLiteral("No items yet"));
        rig.addThreeItems();
        QTest::keyClicks(rig.field(), QStringLiteral("zzz"));
        QCOMPARE(rig.panel.view()->emptyText(), QStringLiteral("No matches"));
        rig.field()->clear();
        rig.model.setQuery(QString());
        // With an empty query over three items, no empty text is shown and all three rows are
        // listed.
        QCOMPARE(rig.panel.view()->emptyText(), QString());
        QCOMPARE(rig.panel.view()->visibleRows().size(), std::size_t(3));
    }

    // Another window taking the focus hides the panel and clears its query.
    void losingTheFocusHides()
    {
        Rig rig;
        rig.addThreeItems();
        rig.panel.present();
        QVERIFY(QTest::qWaitForWindowActive(&rig.panel));
        QTest::keyClicks(rig.field(), QStringLiteral("al"));
        // Activating another window must hide the panel, and its query is cleared with it.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Polled, since hiding follows the activation change through the event loop.
        QTRY_VERIFY(!rig.panel.isVisible());
        QCOMPARE(rig.model.query(), QString());
    }

    // The hot key's toggle: shown, then hidden with an empty query.
    void togglingShowsThenHides()
    {
        Rig rig;
        rig.addThreeItems();
        // Toggling from hidden shows the panel and puts the focus in the search field.
        rig.panel.toggle();
        QVERIFY(rig.panel.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&rig.panel));
        QCOMPARE(QApplication::focusWidget(), rig.field());
        QTest::keyClicks(rig.field(), QStringLiteral("br"));
        rig.panel.toggle();
        QVERIFY(!rig.panel.isVisible());
        QCOMPARE(rig.model.query(), QString());
        // The panel stays above other windows and has no frame.
        QVERIFY(rig.panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(rig.panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("topLeft");
        // Horizontally centred: (1920 − 560) / 2 = 680.
        QTest::newRow("primary below a top bar") << QRect(0, 25, 1920, 1055) << QPoint(680, 320);
        // Centred in the second screen's area: 1920 + (1280 − 560) / 2 = 2280.
        QTest::newRow("second screen to the right") << QRect(1920, 0, 1280, 1024) << QPoint(2280, 287);
    }
    void placement()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, topLeft);
        QCOMPARE(QuickSearchPanel::placement(available, QSize(560, 300)), topLeft);
    }
};

QTEST_MAIN(QuickSearchPanelTest)
#include "QuickSearchPanelTest.moc"
