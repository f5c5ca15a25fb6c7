/*
 * Exercises SidebarViewModel over an in-memory database with a BackgroundTasks worker. The Rig
 * builds the model last, hands it project and tag repositories, and gives it a clock that counts
 * how often it is read; that count serves as the number of count fetches. Tests write to the
 * database directly or call model commands, then settle, which waits for the worker and delivers
 * observations, before reading counts, projects, tags, lastError and the signal spies. They cover
 * how each item is counted, change signals per write, a single observation after repeated starts,
 * rename rules, and the single transaction of a move.
 */
#include "models/ListModelsTestSupport.h"

#include "common/BackgroundTasks.h"
#include "data/ItemRepository.h"
#include "models/SidebarViewModel.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <optional>

using namespace quillvane;
using namespace quillvane::testing;
using namespace std::chrono_literals;

namespace {

// One item of the counting table: what it is, and what it adds up to.
struct CountedItem
{
    std::string kind = "apiKey"; // raw text as stored, so an unknown kind can be written
    bool favorite = false;
    // Offset from listNow for expiresAt; unset means the item never expires.
    std::optional<std::chrono::days> expiresIn = std::nullopt;
    bool inTrash = false;
    // Whether the test puts the item in a new project, whose id is only known at run time.
    bool inProject = false;
};

} // namespace

// Both types become storable in a QVariant so they can fill data columns.
Q_DECLARE_METATYPE(CountedItem)
Q_DECLARE_METATYPE(SidebarCounts)

namespace {

struct Rig
{
    // The clock counts its reads, which startingTwiceObservesOnce uses as the number of count
    // fetches; members are built in declaration order, so database and tasks exist before the
    // model takes them.
    Rig()
        : model(database, ProjectRepository(database.dbQueue()), TagRepository(database.dbQueue()), tasks,
              [this] {
                  ++countFetches;
                  return listNow;
              })
    {
    }

    // Commands have run on the worker and every observation has delivered.
    void settle()
    {
        // Waits for commands first, so the writes they commit have happened before their
        // observations are delivered.
        tasks.waitForDone();
        deliverObservations();
    }

    std::string addProject(const std::string& name, std::optional<std::string> color = std::nullopt)
    {
        // The project is looked up or made by name, then written back with the colour, which
        // becomes nullopt when none is given.
        Project project = ProjectRepository(database.dbQueue()).findOrCreate(name);
        project.color = std::move(color);
        ProjectRepository(database.dbQueue()).update(project);
        return project.id;
    }

    std::string addTaggedItem(const std::string& tagName)
    {
        // Inserts a fresh item and tags it in one write; the tag's id is then found by scanning
        // all tags for the name.
        const SecretItem item = insert(database, makeListItem("tagged"));
        database.dbQueue()->write([&](Connection& db) { ItemRepository::setTags({tagName}, item.id, db); });
        for (const Tag& tag : TagRepository(database.dbQueue()).all()) {
            if (tag.name == tagName) {
                return tag.id;
            }
        }
        // Empty id when no tag has the name.
        return {};
    }

    AppDatabase database = AppDatabase::inMemory();
    // Atomic so the test thread can read the count whatever thread reads the clock.
    std::atomic<int> countFetches{0};
    // Built before the model, which is handed it in its constructor.
    BackgroundTasks tasks{1};
    SidebarViewModel model;
};

// Names in list order, so comparisons also check the ordering.
QStringList names(const std::vector<Project>& projects)
{
    QStringList out;
    for (const Project& project : projects) {
        out << QString::fromStdString(project.name);
    }
    return out;
}

QStringList names(const std::vector<Tag>& tags)
{
    QStringList out;
    for (const Tag& tag : tags) {
        out << QString::fromStdString(tag.name);
    }
    return out;
}

} // namespace

class SidebarViewModelTest : public QObject
{
    Q_OBJECT

private slots:
    void countsEachItemWhereItBelongs_data()
    {
        QTest::addColumn<CountedItem>("item");
        QTest::addColumn<SidebarCounts>("expected");

        // Every counted row has one api-key item in all; only the favourite and expiring counts
        // vary.
        const auto counts = [](std::int64_t favorites, std::int64_t expiring) {
            SidebarCounts expected;
            expected.all = 1;
            expected.favorites = favorites;
            expected.expiring = expiring;
            expected.byKind = {{SecretKind::apiKey, 1}};
            return expected;
        };
        QTest::newRow("plain") << CountedItem{} << counts(0, 0);
        QTest::newRow("favourite") << CountedItem{.favorite = true} << counts(1, 0);
        // An item that expired a month ago still counts as expiring.
        QTest::newRow("expired last month") << CountedItem{.expiresIn = std::chrono::days(-31)} << counts(0, 1);
        // The expiring window runs 14 days ahead: 14 days counts and 15 does not.
        QTest::newRow("expires in 14 days") << CountedItem{.expiresIn = std::chrono::days(14)} << counts(0, 1);
        QTest::newRow("expires in 15 days") << CountedItem{.expiresIn = std::chrono::days(15)} << counts(0, 0);

        SidebarCounts login = counts(0, 0);
        login.byKind = {{SecretKind::login, 1}};
        QTest::newRow("login") << CountedItem{.kind = "login"} << login;

        SidebarCounts unknownKind = counts(0, 0);
        unknownKind.byKind.clear();
        // An unknown stored kind still counts in all but gets no per-kind entry.
        QTest::newRow("unknown kind") << CountedItem{.kind = "teleporter"} << unknownKind;

        SidebarCounts inProject = counts(0, 0);
        // Placeholder key; the test body replaces it with the real project id.
        inProject.byProject = {{"P", 1}};
        QTest::newRow("in a project") << CountedItem{.inProject = true} << inProject;

        // A trashed item counts only in trash, whatever else it is: not in all, favourites,
        // expiring, its kind or its project.
        SidebarCounts trash;
        trash.trash = 1;
        QTest::newRow("in the trash")
            << CountedItem{.favorite = true, .expiresIn = std::chrono::days(-1), .inTrash = true, .inProject = true}
            << trash;
    }
    void countsEachItemWhereItBelongs()
    {
        QFETCH(CountedItem, item);
        QFETCH(SidebarCounts, expected);
        Rig rig;
        std::optional<std::string> projectId;
        if (item.inProject) {
            projectId = rig.addProject("Payments");
            if (!expected.byProject.empty()) {
                // Swaps the placeholder for the id that exists only now; empty expectations, as
                // for the trashed row, stay empty.
                expected.byProject = {{*projectId, 1}};
            }
        }
        SecretItem row = makeListItem("counted");
        row.favorite = item.favorite;
        row.projectId = projectId;
        if (item.expiresIn) {
            // Expiry is set relative to the same listNow that the model's clock returns.
            row.expiresAt = listNow + *item.expiresIn;
        }
        if (item.inTrash) {
            row.deletedAt = listNow - 1h;
        }
        insert(rig.database, row);
        // The kind is overwritten as raw text after the insert, so values outside SecretKind reach
        // the table.
        rig.database.dbQueue()->write([&](Connection& db) {
            db.execute("UPDATE items SET kind = ? WHERE id = ?", item.kind, row.id);
        });

        // Started after the data is in place, so the first fetch already sees the item.
        rig.model.start();
        rig.settle();
        QCOMPARE(rig.model.counts(), expected);
    }

    // Every list follows committed writes, each change announced once.
    void followsTheDatabase()
    {
        Rig rig;
        rig.model.start();
        rig.settle();
        // Spies are attached after the initial load, so they count only the changes that follow.
        QSignalSpy countsChanged(&rig.model, &SidebarViewModel::countsChanged);
        QSignalSpy projectsChanged(&rig.model, &SidebarViewModel::projectsChanged);
        QSignalSpy tagsChanged(&rig.model, &SidebarViewModel::tagsChanged);

        SecretItem item = insert(rig.database, makeListItem("one"));
        rig.settle();
        QCOMPARE(rig.model.counts().all, 1);
        // One insert yields one counts change.
        QCOMPARE(countsChanged.count(), 1);

        // Setting deletedAt moves the item from all to trash in a single change.
        item.deletedAt = listNow;
        update(rig.database, item);
        rig.settle();
        QCOMPARE(rig.model.counts().all, 0);
        QCOMPARE(rig.model.counts().trash, 1);
        QCOMPARE(countsChanged.count(), 2);

        rig.addProject("Payments");
        // addTaggedItem also inserts an item, but only the projects and tags spies are checked
        // from here on.
        rig.addTaggedItem("ci");
        rig.settle();
        QCOMPARE(names(rig.model.projects()), QStringList{"Payments"});
        QCOMPARE(names(rig.model.tags()), QStringList{"ci"});
        QCOMPARE(projectsChanged.count(), 1);
        QCOMPARE(tagsChanged.count(), 1);
    }

    void startingTwiceObservesOnce()
    {
        Rig rig;
        rig.model.start();
        rig.model.start();
        rig.settle();
        QVERIFY(rig.model.isStarted());
        // The second start adds no fetch.
        QCOMPARE(rig.countFetches.load(), 1);
        insert(rig.database, makeListItem("one"));
        rig.settle();
        // One write after start triggers exactly one more fetch, so only one observer is
        // registered.
        QCOMPARE(rig.countFetches.load(), 2);
    }

    void renamingToANameInUseSaysSo_data()
    {
        QTest::addColumn<bool>("tag");
        QTest::addColumn<QString>("typed");
        QTest::newRow("project") << false << "Alpha";
        // Whitespace around the typed name is trimmed before the in-use check.
        QTest::newRow("project, typed with spaces") << false << " \tAlpha  ";
        QTest::newRow("tag") << true << "Alpha";
    }
    void renamingToANameInUseSaysSo()
    {
        QFETCH(bool, tag);
        QFETCH(QString, typed);
        Rig rig;
        std::string betaId;
        if (tag) {
            rig.addTaggedItem("Alpha");
            betaId = rig.addTaggedItem("Beta");
        } else {
            rig.addProject("Alpha");
            betaId = rig.addProject("Beta");
        }
        rig.model.start();
        rig.settle();
        QSignalSpy errorChanged(&rig.model, &SidebarViewModel::lastErrorChanged);

        // Renames Beta to the name Alpha already holds.
        tag ? rig.model.renameTag(betaId, typed) : rig.model.renameProject(betaId, typed);
        rig.settle();

        // The error carries the trimmed name, and both lists stay unchanged.
        QCOMPARE(rig.model.lastError(), std::optional<QString>(QStringLiteral("“Alpha” is already in use.")));
        QCOMPARE(errorChanged.count(), 1);
        const QStringList both{"Alpha", "Beta"};
        QCOMPARE(tag ? names(rig.model.tags()) : names(rig.model.projects()), both);
        rig.model.clearError();
        QCOMPARE(rig.model.lastError(), std::nullopt);
        // Clearing the error also announces a change, which brings the count to 2.
        QCOMPARE(errorChanged.count(), 2);
    }

    void renamingToBlankTextDoesNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces") << "   ";
        QTest::newRow("spaces and tabs") << " \t \t";
    }
    void renamingToBlankTextDoesNothing()
    {
        QFETCH(QString, typed);
        Rig rig;
        const std::string id = rig.addProject("Alpha");
        rig.model.start();
        rig.settle();
        QSignalSpy projectsChanged(&rig.model, &SidebarViewModel::projectsChanged);
        rig.model.renameProject(id, typed);
        rig.settle();
        // Text that is blank after trimming neither writes nor sets an error.
        QCOMPARE(projectsChanged.count(), 0);
        QCOMPARE(rig.model.lastError(), std::nullopt);
        QCOMPARE(names(rig.model.projects()), QStringList{"Alpha"});
    }

    // A rename changes the name alone, trimmed; the colour and position stay.
    void renamingKeepsTheRest()
    {
        Rig rig;
        rig.addProject("First");
        const std::string id = rig.addProject("Alpha", "red");
        rig.model.start();
        rig.settle();
        rig.model.renameProject(id, QStringLiteral("\tGamma "));
        rig.settle();
        // First was added before Alpha, so the renamed project is last in the list and keeps
        // sortOrder 1.
        const Project renamed = rig.model.projects().back();
        QCOMPARE(renamed.name, std::string("Gamma"));
        QCOMPARE(renamed.color, std::optional<std::string>("red"));
        QCOMPARE(renamed.sortOrder, std::int64_t(1));
        QCOMPARE(rig.model.lastError(), std::nullopt);
    }

    void projectAndTagCommands()
    {
        Rig rig;
        const std::string projectId = rig.addProject("Alpha");
        const std::string tagId = rig.addTaggedItem("ci");
        rig.model.start();
        rig.settle();

        rig.model.setProjectColor(projectId, ProjectColor::purple);
        rig.settle();
        // The colour is stored as the enum's raw text.
        QCOMPARE(rig.model.projects().front().color, std::optional<std::string>("purple"));

        rig.model.deleteProject(projectId);
        rig.model.deleteTag(tagId);
        rig.settle();
        QVERIFY(rig.model.projects().empty());
        QVERIFY(rig.model.tags().empty());
        QCOMPARE(rig.model.counts().all, 1); // the tagged item stays
    }

    // All the items move in one transaction: the counts change once, and a
    // move that fails moves nothing.
    void movingIsOneTransaction()
    {
        Rig rig;
        const std::string projectId = rig.addProject("Alpha");
        QStringList ids;
        for (const char* title : {"a", "b", "c"}) {
            ids << QString::fromStdString(insert(rig.database, makeListItem(title)).id);
        }
        rig.model.start();
        rig.settle();
        QSignalSpy countsChanged(&rig.model, &SidebarViewModel::countsChanged);

        // Moving to a missing project fails as a whole: no item moves and no counts change.
        rig.model.move(ids, "no such project");
        rig.settle();
        QCOMPARE(countsChanged.count(), 0);
        QVERIFY(rig.model.counts().byProject.empty());

        rig.model.move(ids, projectId);
        rig.settle();
        QCOMPARE(countsChanged.count(), 1);
        // All three items land in the project in one change.
        QCOMPARE(rig.model.counts().byProject, (std::map<std::string, std::int64_t, std::less<>>{{projectId, 3}}));
        const auto moved = ItemRepository(rig.database.dbQueue()).fetch(ids.front().toStdString());
        // Moved items get updatedAt from the model's clock.
        QCOMPARE(moved->updatedAt, listNow);
    }
};

QTEST_GUILESS_MAIN(SidebarViewModelTest)
#include "SidebarViewModelTest.moc"
