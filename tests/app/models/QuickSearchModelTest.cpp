/*
 * Drives QuickSearchModel against an in-memory vault. Each test builds a Rig, adds items with
 * addItem, then calls search or setQuery and reads the results, the selection and the emitted
 * signals. The model's clock is fixed to quickSearchNow, so the minutes-ago values given to
 * addItem decide the recency order. The tests cover the empty-query listing, trimmed
 * case-insensitive matching, searching again on an unchanged query, wrapping selection, clearing,
 * and a vault whose tables are gone.
 */
#include "models/QuickSearchTestItems.h"

#include "models/QuickSearchModel.h"

#include <QSignalSpy>
#include <QtTest>

using namespace quillvane;
using namespace quillvane::testing;

namespace {

// Titles of the current results in order, for whole-list comparisons.
QStringList titles(const QuickSearchModel& model)
{
    QStringList out;
    for (const SecretItem& item : model.results()) {
        out << QString::fromStdString(item.title);
    }
    return out;
}

// Owns the database and the model built on it; database is declared first so it exists when the
// model's repository is made from its queue.
struct Rig
{
    // The limit caps how many results the model keeps; the clock lambda always returns the shared
    // fixed now.
    explicit Rig(int limit = QuickSearchModel::panelLimit)
        : model(ItemRepository(database.dbQueue()), limit, [] { return quickSearchNow; })
    {
    }

    AppDatabase database = AppDatabase::inMemory();
    QuickSearchModel model;
};

} // namespace

class QuickSearchModelTest : public QObject
{
    Q_OBJECT

private slots:
    // An empty query lists the most recently used first, then the rest by
    // title, cut to the limit; a query ranks the matches.
    void searchesAndRanks()
    {
        // Limit 3 keeps only three of the six items in the empty-query listing.
        Rig rig(3);
        addItem(rig.database, "Zulu", 5);
        addItem(rig.database, "alpha");
        addItem(rig.database, "Bravo");
        addItem(rig.database, "GitHub token", 60);
        addItem(rig.database, "legit notes");
        addItem(rig.database, "Deploy key", std::nullopt, "github");

        rig.model.search();
        // Zulu was used 5 minutes ago and GitHub token 60, so they lead; alpha comes before Bravo
        // because the title order ignores case, and the limit cuts the rest.
        QCOMPARE(titles(rig.model), (QStringList{"Zulu", "GitHub token", "alpha"}));
        rig.model.setQuery(QStringLiteral("  GIT "));
        // Surrounding spaces and case are ignored; Deploy key matches only through its service
        // field, yet it still ranks.
        QCOMPARE(titles(rig.model), (QStringList{"GitHub token", "legit notes", "Deploy key"}));
        rig.model.setQuery(QStringLiteral("nothing like it"));
        QVERIFY(rig.model.results().empty());
        // With no results, nothing is selected.
        QVERIFY(!rig.model.selected());
    }

    // Assigning the query searches every time, also with the same text:
    // new items show and the highlight goes back to the first row.
    void assigningTheSameQuerySearchesAgain()
    {
        Rig rig;
        addItem(rig.database, "one");
        addItem(rig.database, "two");
        QSignalSpy queryChanged(&rig.model, &QuickSearchModel::queryChanged);
        rig.model.setQuery(QStringLiteral("o"));
        // Moves the highlight off the first row so that the reset to 0 below can be observed.
        rig.model.moveSelection(+1);
        QCOMPARE(rig.model.selectedIndex(), 1);

        addItem(rig.database, "four");
        rig.model.setQuery(QStringLiteral("o"));
        // The second assignment of the same text does not emit queryChanged, yet it still runs the
        // search and picks up the new item.
        QCOMPARE(queryChanged.count(), 1);
        QCOMPARE(rig.model.selectedIndex(), 0);
        QCOMPARE(titles(rig.model), (QStringList{"one", "four", "two"}));
        QCOMPARE(rig.model.selected()->title, std::string("one"));
    }

    void movingTheSelectionWraps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("to");
        QTest::newRow("down") << 0 << 1 << 1;
        // With three results, stepping past either end wraps around: 2 + 1 gives 0 and 0 - 1 gives
        // 2.
        QTest::newRow("down from the last") << 2 << 1 << 0;
        QTest::newRow("up from the first") << 0 << -1 << 2;
        QTest::newRow("up") << 2 << -1 << 1;
    }
    void movingTheSelectionWraps()
    {
        QFETCH(int, from);
        QFETCH(int, delta);
        QFETCH(int, to);
        Rig rig;
        for (const char* title : {"a1", "a2", "a3"}) {
            addItem(rig.database, title);
        }
        rig.model.search();
        rig.model.setSelectedIndex(from);
        rig.model.moveSelection(delta);
        QCOMPARE(rig.model.selectedIndex(), to);
    }

    void movingWithoutResultsDoesNothing()
    {
        Rig rig;
        rig.model.search();
        QSignalSpy moved(&rig.model, &QuickSearchModel::selectedIndexChanged);
        // With zero results there is nothing to wrap over, so the index stays 0 and no change is
        // announced.
        rig.model.moveSelection(+1);
        rig.model.moveSelection(-1);
        QCOMPARE(moved.count(), 0);
        QCOMPARE(rig.model.selectedIndex(), 0);
    }

    // Clearing forgets the query and the results and reads nothing: an
    // empty query would have matched the item.
    void clearingSearchesNothing()
    {
        Rig rig;
        addItem(rig.database, "GitHub token");
        rig.model.setQuery(QStringLiteral("git"));
        QSignalSpy queryChanged(&rig.model, &QuickSearchModel::queryChanged);
        QSignalSpy resultsChanged(&rig.model, &QuickSearchModel::resultsChanged);

        rig.model.clear();
        QCOMPARE(rig.model.query(), QString());
        QVERIFY(rig.model.results().empty());
        // Clearing from git to empty emits each of the two signals exactly once.
        QCOMPARE(queryChanged.count(), 1);
        QCOMPARE(resultsChanged.count(), 1);
    }

    // An unreadable vault gives no results, not an error.
    void aFailedFetchGivesNoResults()
    {
        Rig rig;
        addItem(rig.database, "kept");
        rig.model.search();
        QCOMPARE(rig.model.results().size(), std::size_t(1));
        // Drops the tables the search reads, so the next search cannot run its query.
        rig.database.dbQueue()->write([](Connection& db) {
            db.execute("DROP TABLE item_tags");
            db.execute("DROP TABLE secret_blobs");
            db.execute("DROP TABLE items");
        });
        QSignalSpy resultsChanged(&rig.model, &QuickSearchModel::resultsChanged);
        rig.model.search();
        QVERIFY(rig.model.results().empty());
        // Going from one result to none is still announced once, and no error surfaces.
        QCOMPARE(resultsChanged.count(), 1);
    }
};

QTEST_GUILESS_MAIN(QuickSearchModelTest)
#include "QuickSearchModelTest.moc"
