/*
 * Tests ItemListModel against a real in-memory database. Each test builds a Rig that holds the
 * database, a model reading through an ItemRepository on a fixed clock, and a
 * QAbstractItemModelTester that checks the model's contract. The test seeds items, calls showAll,
 * then changes the model's settings or the vault and calls deliverObservations so that posted
 * observation values reach the model. Assertions compare the listed titles, the row-change signals
 * counted by RowSpies, and persistent indexes against a fresh repository fetch. Data-driven tests
 * pass lambdas through QTest columns as ListStep or VaultEdit values.
 */
#include "models/ListModelsTestSupport.h"

#include "models/ItemListModel.h"
#include "models/NamedColor.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>
#include <random>

using namespace quillvane;
using namespace quillvane::testing;
using namespace std::chrono_literals;

namespace {

// What a table row does to the model, given the vault's "ci" tag.
using ListStep = std::function<void(ItemListModel& model, const std::string& ciTagId)>;
// What a table row does to the vault, given its items by title.
using VaultEdit = std::function<void(const AppDatabase& database, std::map<std::string, SecretItem>& items)>;

} // namespace

// QTest columns and QFETCH need these types registered with the meta-type system, and the macro
// has to sit at global scope, outside the anonymous namespace that declares the aliases.
Q_DECLARE_METATYPE(ListStep)
Q_DECLARE_METATYPE(VaultEdit)
Q_DECLARE_METATYPE(SecretItem)

namespace {

// Member order matters: the model is built from database.dbQueue(), so database must be
// constructed first, and the tester watches the model, so it comes last and is destroyed first.
struct Rig
{
    SecretItem add(const std::string& title, SecretKind kind = SecretKind::apiKey,
                   std::optional<DeploymentEnvironment> environment = std::nullopt, int createdDaysAgo = 10)
    {
        // makeListItem sets createdAt and updatedAt to ten days before listNow; only createdAt is
        // overwritten below, so updatedAt stays at ten days back.
        SecretItem item = makeListItem(title, kind);
        item.environment = environment;
        // For example, createdDaysAgo 1 puts the item one day before listNow, which makes it the
        // newest under Sort::created.
        item.createdAt = listNow - std::chrono::days(createdDaysAgo);
        // Returns the item exactly as written, so callers can later look it up by id or edit and
        // update it.
        return insert(database, item);
    }

    // The model's rows (and every persistent index) are up to date.
    void showAll()
    {
        // The default selection is the one the "selection" row of assigningTheSameValueRestarts
        // assigns again as the current value.
        model.show(SidebarSelection());
        deliverObservations();
    }

    AppDatabase database = AppDatabase::inMemory();
    // Repository and model share listClock, so every fetch and relative text is computed against
    // the same fixed listNow.
    ItemListModel model{ItemRepository(database.dbQueue(), listClock()), listClock()};
    // In QtTest reporting mode, any inconsistency the tester sees in the model's signals or
    // indexes fails the running test.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
};

// Titles in the model's current row order, as compared against each row's expected list.
QStringList titles(const ItemListModel& model)
{
    QStringList out;
    for (const SecretItem& item : model.items()) {
        out << QString::fromStdString(item.title);
    }
    return out;
}

QString idOf(const SecretItem& item)
{
    return QString::fromStdString(item.id);
}

// The signals that change rows, counted.
struct RowSpies
{
    // Counting starts at construction, so tests create the spies after showAll to leave the
    // initial population out of the counts.
    explicit RowSpies(ItemListModel& model)
        : removed(&model, &QAbstractItemModel::rowsRemoved)
        , inserted(&model, &QAbstractItemModel::rowsInserted)
        , moved(&model, &QAbstractItemModel::rowsMoved)
        , changed(&model, &QAbstractItemModel::dataChanged)
        , relaidOut(&model, &QAbstractItemModel::layoutChanged)
        , reset(&model, &QAbstractItemModel::modelReset)
        , published(&model, &ItemListModel::itemsChanged)
    {
    }
    // published counts itemsChanged, the model's own notice that a new result was taken.
    QSignalSpy removed, inserted, moved, changed, relaidOut, reset, published;
};

} // namespace

class ItemListModelTest : public QObject
{
    Q_OBJECT

private slots:
    // However many settings change before the values arrive, only the
    // newest query's rows are published, and once.
    void showsTheNewestQuery_data()
    {
        // steps changes the model, expected is the listed titles after one delivery, and
        // publications is how many itemsChanged signals that delivery caused.
        QTest::addColumn<ListStep>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("publications");

        // Three searches are assigned before anything is delivered, yet only the "git" result is
        // published, once. The match ignores case, so "GitHub token" and "legit notes" both match.
        QTest::newRow("search typed letter by letter")
            << ListStep([](ItemListModel& model, const std::string&) {
                   for (const char* text : {"g", "gi", "git"}) {
                       model.setSearch(QString::fromLatin1(text));
                   }
               })
            << QStringList{"GitHub token", "gitlab deploy", "legit notes"} << 1;
        // Erasing the search brings back the query already shown, so the result is identical and
        // nothing is published.
        QTest::newRow("search typed and erased")
            << ListStep([](ItemListModel& model, const std::string&) {
                   model.setSearch(QStringLiteral("stripe"));
                   model.setSearch(QString());
               })
            << QStringList{"GitHub token", "gitlab deploy", "legit notes", "Stripe key"} << 0;
        // Newest first by creation: GitHub 1 day, gitlab 2, Stripe 3, legit 4 days before listNow,
        // unlike the default order by title.
        QTest::newRow("sort by creation")
            << ListStep([](ItemListModel& model, const std::string&) { model.setSort(ItemQuery::Sort::created); })
            << QStringList{"GitHub token", "gitlab deploy", "Stripe key", "legit notes"} << 1;
        // "Stripe key" has no environment and gitlab is dev, so only the two prod items remain.
        QTest::newRow("production only, items without an environment dropped")
            << ListStep([](ItemListModel& model, const std::string&) {
                   model.setEnvironmentFilter(DeploymentEnvironment::prod);
               })
            << QStringList{"GitHub token", "legit notes"} << 1;
        // The search set first still applies under the tag: of the two items tagged "ci", only
        // "GitHub token" contains "hub".
        QTest::newRow("a tag, keeping the search")
            << ListStep([](ItemListModel& model, const std::string& ciTagId) {
                   model.setSearch(QStringLiteral("hub"));
                   model.show(SidebarSelection::tag(ciTagId));
               })
            << QStringList{"GitHub token"} << 1;
        // Only the item with deletedAt set is listed; the live items are not.
        QTest::newRow("the trash")
            << ListStep([](ItemListModel& model, const std::string&) {
                   model.show(SidebarSelection::section(SidebarSection::trash));
               })
            << QStringList{"Old git key"} << 1;
        // The sort by creation assigned before the section still holds, giving the same order as
        // the "sort by creation" row.
        QTest::newRow("settings lists all items")
            << ListStep([](ItemListModel& model, const std::string&) {
                   model.setSort(ItemQuery::Sort::created);
                   model.show(SidebarSelection::section(SidebarSection::settings));
               })
            << QStringList{"GitHub token", "gitlab deploy", "Stripe key", "legit notes"} << 1;
    }
    void showsTheNewestQuery()
    {
        QFETCH(ListStep, steps);
        QFETCH(QStringList, expected);
        QFETCH(int, publications);
        Rig rig;
        // The days-ago values 1 to 4 fix the Sort::created order checked in the rows.
        const SecretItem github = rig.add("GitHub token", SecretKind::apiKey, DeploymentEnvironment::prod, 1);
        const SecretItem gitlab = rig.add("gitlab deploy", SecretKind::login, DeploymentEnvironment::dev, 2);
        rig.add("Stripe key", SecretKind::apiKey, std::nullopt, 3);
        rig.add("legit notes", SecretKind::secureNote, DeploymentEnvironment::prod, 4);
        SecretItem trashed = makeListItem("Old git key");
        trashed.deletedAt = listNow;
        insert(rig.database, trashed);
        // Both items get the "ci" tag in one write. The tag id is read back afterwards because the
        // rows only know its name.
        rig.database.dbQueue()->write([&](Connection& db) {
            ItemRepository::setTags({"ci"}, github.id, db);
            ItemRepository::setTags({"ci"}, gitlab.id, db);
        });
        const std::string ciTagId = ItemRepository(rig.database.dbQueue()).tags(github.id).front().id;
        rig.showAll();
        // Created after showAll, so only the effects of steps are counted.
        RowSpies spies(rig.model);

        // All steps run with no delivery between them; the single deliverObservations afterwards
        // is what the publication count checks.
        steps(rig.model, ciTagId);
        deliverObservations();

        QCOMPARE(titles(rig.model), expected);
        QCOMPARE(spies.published.count(), publications);
    }

    // Assigning a setting its current value still starts the query again:
    // here it brings back a list whose observation had ended on a row it
    // could not read.
    void assigningTheSameValueRestarts_data()
    {
        // Each row assigns one setting the value it already has; the ci tag argument goes unused.
        QTest::addColumn<ListStep>("assign");
        QTest::newRow("search") << ListStep([](ItemListModel& model, const std::string&) {
            model.setSearch(model.search());
        });
        QTest::newRow("sort") << ListStep([](ItemListModel& model, const std::string&) {
            model.setSort(model.sort());
        });
        QTest::newRow("environment") << ListStep([](ItemListModel& model, const std::string&) {
            model.setEnvironmentFilter(model.environmentFilter());
        });
        QTest::newRow("selection") << ListStep([](ItemListModel& model, const std::string&) {
            // Same selection as showAll assigned.
            model.show(SidebarSelection());
        });
    }
    void assigningTheSameValueRestarts()
    {
        QFETCH(ListStep, assign);
        Rig rig;
        rig.add("kept");
        rig.showAll();
        const SecretItem broken = makeListItem("broken");
        // The row is written and its kind replaced with a value SecretKind cannot read, in the
        // same write, so the delivery that follows meets a row it cannot map.
        rig.database.dbQueue()->write([&](Connection& db) {
            insertItem(db, broken);
            db.execute("UPDATE items SET kind = 'teleporter' WHERE id = ?", broken.id);
        });
        deliverObservations();
        // The kind is repaired and committed, yet the list stays at "kept" after delivery: the
        // ended observation no longer follows commits.
        rig.database.dbQueue()->write(
            [&](Connection& db) { db.execute("UPDATE items SET kind = 'login' WHERE id = ?", broken.id); });
        deliverObservations();
        QCOMPARE(titles(rig.model), QStringList{"kept"});

        QSignalSpy searchChanged(&rig.model, &ItemListModel::searchChanged);
        QSignalSpy sortChanged(&rig.model, &ItemListModel::sortChanged);
        QSignalSpy environmentChanged(&rig.model, &ItemListModel::environmentFilterChanged);
        // No tag is needed here, so an empty id is passed.
        assign(rig.model, {});
        deliverObservations();
        // The restarted query reads the repaired row, which lists before "kept" by title.
        QCOMPARE(titles(rig.model), (QStringList{"broken", "kept"}));
        // The restart happens without any settings-changed signal, since no value actually
        // changed.
        QCOMPARE(searchChanged.count() + sortChanged.count() + environmentChanged.count(), 0);
    }

    // Behind the lock screen the list reads and keeps nothing; what it was
    // asked to show while suspended is what it lists on resuming.
    void suspendedListsNothingUntilResumed()
    {
        Rig rig;
        rig.add("GitHub token");
        rig.add("Stripe key");
        // Suspended before showAll, so the delivery inside showAll lists nothing.
        rig.model.setSuspended(true);
        rig.showAll();
        // The search and the added item below both arrive while suspended and must not be read
        // yet.
        rig.model.setSearch(QStringLiteral("git"));
        rig.add("gitlab deploy");
        deliverObservations();
        QCOMPARE(rig.model.rowCount(), 0);
        QVERIFY(!rig.model.isObserving());

        // Resuming runs the latest settings, the "git" search, over the vault as it now is: both
        // matching items are listed and "Stripe key" is not.
        rig.model.setSuspended(false);
        deliverObservations();
        QCOMPARE(titles(rig.model), (QStringList{"GitHub token", "gitlab deploy"}));

        RowSpies spies(rig.model);
        // Suspending with rows listed empties the model in one reset and one itemsChanged. The
        // item added meanwhile does not bring rows back.
        rig.model.setSuspended(true);
        rig.add("git hooks");
        deliverObservations();
        QCOMPARE(rig.model.rowCount(), 0);
        QCOMPARE(spies.reset.count(), 1);
        QCOMPARE(spies.published.count(), 1);
    }

    // A commit that leaves the visible rows as they were changes nothing.
    void identicalResultsAreNotRepublished()
    {
        Rig rig;
        rig.add("alpha");
        SecretItem trashed = makeListItem("in the trash");
        trashed.deletedAt = listNow;
        insert(rig.database, trashed);
        rig.showAll();
        RowSpies spies(rig.model);

        // The renamed item stays in the trash, outside the default selection, so the commit is
        // observed but the visible rows are unchanged.
        trashed.title = "renamed in the trash";
        update(rig.database, trashed);
        deliverObservations();

        QCOMPARE(spies.published.count(), 0);
        QCOMPARE(spies.changed.count() + spies.relaidOut.count() + spies.reset.count(), 0);
    }

    // The view keeps its selection as persistent indexes: an edit elsewhere
    // reaches it as the few row signals it takes, and the selected row
    // still holds the selected item.
    void selectionSurvivesAnEditElsewhere_data()
    {
        // Expected counts of each row signal after the edit, and the row the selected "charlie"
        // should then sit on.
        QTest::addColumn<VaultEdit>("edit");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("moved");
        QTest::addColumn<int>("changed");
        QTest::addColumn<int>("selectedRow");

        // The lambda captures the literal pointers by value; they point at string literals, so
        // they stay valid when the row runs. It edits the map entry and writes it back.
        const auto renamed = [](const char* which, const char* title) {
            return VaultEdit([=](const AppDatabase& database, std::map<std::string, SecretItem>& items) {
                items[which].title = title;
                update(database, items[which]);
            });
        };
        const auto trashed = [](const char* which) {
            return VaultEdit([=](const AppDatabase& database, std::map<std::string, SecretItem>& items) {
                items[which].deletedAt = listNow;
                update(database, items[which]);
            });
        };
        // The five items sort by title with charlie at row 2. "aardvark" moves echo from row 4 to
        // row 0, one move plus one dataChanged for the new title, and charlie shifts to row 3.
        QTest::newRow("another renamed to the top") << renamed("echo", "aardvark") << 0 << 0 << 1 << 1 << 3;
        // delta, at row 3, is removed below charlie, so charlie keeps row 2.
        QTest::newRow("another trashed after it") << trashed("delta") << 1 << 0 << 0 << 0 << 2;
        // alpha, at row 0, is removed above charlie, so charlie moves up to row 1.
        QTest::newRow("another trashed before it") << trashed("alpha") << 1 << 0 << 0 << 0 << 1;
        // "beta" is inserted between alpha and bravo, pushing charlie down to row 3.
        QTest::newRow("another created before it")
            << VaultEdit([](const AppDatabase& database, std::map<std::string, SecretItem>&) {
                   insert(database, makeListItem("beta"));
               })
            << 0 << 1 << 0 << 0 << 3;
        // Making bravo a favourite changes only its data; the expected counts show it neither
        // moves nor affects charlie's row.
        QTest::newRow("another made a favourite")
            << VaultEdit([](const AppDatabase& database, std::map<std::string, SecretItem>& items) {
                   ItemRepository(database.dbQueue()).setFavorite(true, items["bravo"].id);
               })
            << 0 << 0 << 0 << 1 << 2;
        QTest::newRow("itself edited")
            << VaultEdit([](const AppDatabase& database, std::map<std::string, SecretItem>& items) {
                   items["charlie"].username = "ops";
                   update(database, items["charlie"]);
               })
            << 0 << 0 << 0 << 1 << 2;
        // "zulu" sorts last, so charlie moves from row 2 to row 4 and its persistent index follows
        // it there.
        QTest::newRow("itself renamed to the end") << renamed("charlie", "zulu") << 0 << 0 << 1 << 1 << 4;
    }
    void selectionSurvivesAnEditElsewhere()
    {
        QFETCH(VaultEdit, edit);
        QFETCH(int, removed);
        QFETCH(int, inserted);
        QFETCH(int, moved);
        QFETCH(int, changed);
        QFETCH(int, selectedRow);
        Rig rig;
        std::map<std::string, SecretItem> items;
        for (const char* title : {"alpha", "bravo", "charlie", "delta", "echo"}) {
            items[title] = rig.add(title);
        }
        rig.showAll();
        // The persistent index is what the assertions follow; a plain QModelIndex would not track
        // moves.
        const QPersistentModelIndex selected = rig.model.indexOf(idOf(items["charlie"]));
        QCOMPARE(selected.row(), 2);
        RowSpies spies(rig.model);

        edit(rig.database, items);
        deliverObservations();

        QCOMPARE(spies.removed.count(), removed);
        QCOMPARE(spies.inserted.count(), inserted);
        QCOMPARE(spies.moved.count(), moved);
        QCOMPARE(spies.changed.count(), changed);
        QCOMPARE(spies.relaidOut.count() + spies.reset.count(), 0);
        QVERIFY(selected.isValid());
        QCOMPARE(selected.row(), selectedRow);
        QCOMPARE(selected.data(ItemListModel::IdRole).toString(), idOf(items["charlie"]));
        // Beyond the signals, the rows must equal a fresh fetch of the model's current query at
        // listNow.
        QCOMPARE(rig.model.items(), ItemRepository(rig.database.dbQueue()).fetch(rig.model.query(), listNow));
    }

    // A result that differs in many places arrives as one layout change;
    // indexes of items still listed follow them, the others are cleared.
    void scatteredChangesAreOneLayoutChange()
    {
        Rig rig;
        QStringList ids;
        for (int i = 0; i < 100; ++i) {
            // Titles run "item 1000 even", "item 1001 odd", and so on. The numbers all have the
            // same width, so title order is index order and even and odd alternate.
            const std::string title = "item " + std::to_string(1000 + i) + (i % 2 == 0 ? " even" : " odd");
            ids << idOf(rig.add(title));
        }
        rig.showAll();
        // ids[50] is "item 1050 even" at row 50, and ids[51] is the odd item right after it.
        const QPersistentModelIndex kept = rig.model.indexOf(ids[50]);
        const QPersistentModelIndex dropped = rig.model.indexOf(ids[51]);
        RowSpies spies(rig.model);

        // Filtering to "even" removes every other row, fifty separate ranges, which the model
        // reports as one layoutChanged rather than removals.
        rig.model.setSearch(QStringLiteral("even"));
        deliverObservations();

        QCOMPARE(rig.model.rowCount(), 50);
        QCOMPARE(spies.relaidOut.count(), 1);
        QCOMPARE(spies.removed.count() + spies.reset.count(), 0);
        // Fifty evens remain in the same order, so "item 1050 even" is the 26th, row 25.
        QCOMPARE(kept.row(), 25);
        QCOMPARE(kept.data(ItemListModel::IdRole).toString(), ids[50]);
        QVERIFY(!dropped.isValid());
    }

    // Random batches of edits, small and large: the rows always equal the
    // query's result, and every persistent index still names its item.
    void randomEditsKeepRowsAndIndexesRight()
    {
        Rig rig;
        // A fixed seed makes every run repeat the same edits.
        std::mt19937 random(12);
        // Returns a uniform value in 0..size-1; size must be positive.
        const auto pick = [&](int size) { return std::uniform_int_distribution<int>(0, size - 1)(random); };
        for (int i = 0; i < 150; ++i) {
            // Titles may repeat, so rows with equal titles are also exercised.
            rig.add("item " + std::to_string(pick(1000)));
        }
        rig.showAll();
        QSignalSpy relaidOut(&rig.model, &QAbstractItemModel::layoutChanged);
        QSignalSpy moved(&rig.model, &QAbstractItemModel::rowsMoved);

        for (int round = 0; round < 60; ++round) {
            std::vector<std::pair<QPersistentModelIndex, QString>> watched;
            // Up to five rows are watched, possibly the same row twice, and none when the list is
            // empty.
            for (int i = 0; i < 5 && rig.model.rowCount() > 0; ++i) {
                const QModelIndex index = rig.model.index(pick(rig.model.rowCount()));
                watched.emplace_back(index, index.data(ItemListModel::IdRole).toString());
            }
            // Rounds 4, 9, ..., 59 (12 of them) make 80 edits; the others make 1 to 6.
            const int edits = round % 5 == 4 ? 80 : 1 + pick(6);
            rig.database.dbQueue()->write([&](Connection& db) {
                // Read inside the write from the same connection, so it sees the same rows the
                // edits below change.
                std::vector<SecretItem> all = ItemRepository::fetch(db, rig.model.query(), listNow);
                for (int e = 0; e < edits; ++e) {
                    // Actions 5 and 6 create, 1 deletes, 2 renames, 3 toggles favourite, 4
                    // trashes. Action 0 changes no field but still rewrites the row below.
                    const int action = pick(7); // as many created as deleted or trashed
                    if (action >= 5 || all.empty()) {
                        insertItem(db, makeListItem("item " + std::to_string(pick(1000))));
                        continue;
                    }
                    // A row deleted earlier in the batch can be picked again; its UPDATE then
                    // matches no row.
                    SecretItem& item = all[std::size_t(pick(int(all.size())))];
                    switch (action) {
                    case 1: db.execute("DELETE FROM items WHERE id = ?", item.id); break;
                    case 2: item.title = "item " + std::to_string(pick(1000)); break;
                    case 3: item.favorite = !item.favorite; break;
                    case 4: item.deletedAt = listNow; break;
                    }
                    // A deleted row has nothing left to update.
                    if (action != 1) {
                        db.execute("UPDATE items SET title = ?, favorite = ?, deleted_at = ? WHERE id = ?",
                            item.title, item.favorite, item.deletedAt, item.id);
                    }
                }
            });
            deliverObservations();

            const std::vector<SecretItem> expected =
                ItemRepository(rig.database.dbQueue()).fetch(rig.model.query(), listNow);
            QCOMPARE(rig.model.items(), expected);
            for (const auto& [index, id] : watched) {
                // An index must stay valid exactly while its item is still listed, and be cleared
                // once the item leaves the list.
                QCOMPARE(index.isValid(), rig.model.rowOf(id) >= 0);
                if (index.isValid()) {
                    QCOMPARE(index.data(ItemListModel::IdRole).toString(), id);
                }
            }
        }
        // The twelve 80-edit rounds are expected to produce at least five layout changes.
        QVERIFY(relaidOut.count() >= 5); // the large batches
        QVERIFY(moved.count() > 0);      // renames in the small ones
    }

    void rowTexts_data()
    {
        QTest::addColumn<SecretItem>("item");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("status");
        // -1 means no status colour is expected, so the row compares against an invalid QColor.
        QTest::addColumn<int>("statusColor"); // NamedColor, -1: none
        QTest::addColumn<int>("expiry");

        // Every row is titled "row"; only kind, service and user name vary.
        const auto item = [](SecretKind kind, std::optional<std::string> service,
                             std::optional<std::string> username = std::nullopt) {
            SecretItem made = makeListItem("row", kind);
            made.service = std::move(service);
            made.username = std::move(username);
            return made;
        };
        const auto expiring = [&](std::chrono::hours in) {
            SecretItem made = item(SecretKind::apiKey, "stripe");
            made.expiresAt = listNow + in;
            return made;
        };
        // count is the stored number of codes and used marks which are spent, so codes(3, {{1,
        // listNow}}) leaves 2.
        const auto codes = [&](int count, std::map<std::int64_t, Timestamp> used) {
            SecretItem made = item(SecretKind::recoveryCodes, "github");
            made.setRecoveryCodeCount(count);
            made.setUsedRecoveryCodes(used);
            return made;
        };
        const int none = int(ItemListModel::ExpiryState::none);
        // Service wins over the user name when both are set.
        QTest::newRow("service first") << item(SecretKind::apiKey, "stripe", "alice") << "stripe" << QString() << -1
                                       << none;
        // An empty service counts as none, so the user name is shown.
        QTest::newRow("user name when the service is empty")
            << item(SecretKind::login, "", "alice") << "alice" << QString() << -1 << none;
        // With neither service nor user name, the kind's display name is the subtitle.
        QTest::newRow("else the kind") << item(SecretKind::login, std::nullopt) << "Login" << QString() << -1 << none;
        SecretItem used = item(SecretKind::apiKey, "stripe");
        // listNow is 12:00, so 30 hours back is 06:00 the day before, shown as "yesterday" after a
        // " · " separator.
        used.lastUsedAt = listNow - 30h;
        QTest::newRow("with its last use") << used << "stripe · yesterday" << QString() << -1 << none;
        // 20 days out is still "later" in secondary colour, while 14 days below already counts as
        // "soon" in orange; both round to "in 2 weeks".
        QTest::newRow("expires in 20 days") << expiring(20 * 24h) << "stripe" << "in 2 weeks"
                                            << int(NamedColor::secondary) << int(ItemListModel::ExpiryState::later);
        QTest::newRow("expires in 14 days") << expiring(14 * 24h) << "stripe" << "in 2 weeks"
                                            << int(NamedColor::orange) << int(ItemListModel::ExpiryState::soon);
        // Expired 3 hours ago still reads as "soon" in orange; only the 3-days-expired row is red
        // and "expired".
        QTest::newRow("expired hours ago") << expiring(-3h) << "stripe" << "3 hours ago" << int(NamedColor::orange)
                                           << int(ItemListModel::ExpiryState::soon);
        QTest::newRow("expired 3 days ago") << expiring(-3 * 24h) << "stripe" << "3 days ago" << int(NamedColor::red)
                                            << int(ItemListModel::ExpiryState::expired);
        // Recovery codes show what is left instead of an expiry, coloured secondary, orange, then
        // red as they run out.
        QTest::newRow("codes, 3 left") << codes(3, {}) << "github" << "3 left" << int(NamedColor::secondary) << none;
        QTest::newRow("codes, 2 left") << codes(3, {{1, listNow}}) << "github" << "2 left" << int(NamedColor::orange)
                                       << none;
        QTest::newRow("codes, none left") << codes(1, {{1, listNow}}) << "github" << "none left"
                                          << int(NamedColor::red) << none;
    }
    void rowTexts()
    {
        QFETCH(SecretItem, item);
        QFETCH(QString, subtitle);
        QFETCH(QString, status);
        QFETCH(int, statusColor);
        QFETCH(int, expiry);
        Rig rig;
        insert(rig.database, item);
        rig.showAll();
        const QModelIndex row = rig.model.index(0);
        QCOMPARE(row.data(ItemListModel::SubtitleRole).toString(), subtitle);
        QCOMPARE(row.data(ItemListModel::StatusTextRole).toString(), status);
        // An invalid QColor stands for the rows that expect no status colour.
        QCOMPARE(row.data(ItemListModel::StatusColorRole).value<QColor>(),
                 statusColor < 0 ? QColor() : color(NamedColor(statusColor)));
        QCOMPARE(row.data(ItemListModel::ExpiryStateRole).toInt(), expiry);
        QCOMPARE(row.data(Qt::DisplayRole).toString(), QStringLiteral("row"));
        // Every row must carry a non-null icon, whatever its kind.
        QVERIFY(!row.data(Qt::DecorationRole).value<QIcon>().isNull());
    }

    void dragsCarryTheItemIds()
    {
        Rig rig;
        const SecretItem a = rig.add("a");
        const SecretItem b = rig.add("b");
        rig.showAll();
        // mimeData returns a new object owned by the caller, so it goes straight into a
        // unique_ptr.
        const std::unique_ptr<QMimeData> mime(rig.model.mimeData({rig.model.index(0), rig.model.index(1)}));
        // Ids come back in the order of the dragged indexes, and draggedItemIds reads them from
        // the mime data alone.
        QCOMPARE(ItemListModel::draggedItemIds(mime.get()), (QStringList{idOf(a), idOf(b)}));
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so its moc output is included here.
QTEST_MAIN(ItemListModelTest)
#include "ItemListModelTest.moc"
