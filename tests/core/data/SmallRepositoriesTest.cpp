/*
 * Tests ProjectRepository, TagRepository and SettingsRepository, each built by the fixture on a
 * fresh in-memory database. The project tests cover sort order on creation, name matching that
 * ignores ASCII case, listing order, update failures and deletion that keeps items. The tag tests
 * cover exact renames and deletes that remove only links. Their observations must refetch on
 * writes to their own tables, and settings must keep an empty value apart from a missing one.
 */
#include "DataTestSupport.h"

#include "data/DatabaseError.h"
#include "data/ItemRepository.h"
#include "data/ProjectRepository.h"
#include "data/RecordNotFoundError.h"
#include "data/SettingsRepository.h"
#include "data/TagRepository.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace quillvane;
using namespace quillvane::testing_support;

namespace {

// Formats each project as "name:sortOrder", so a single comparison checks both the order and the
// stored sort values.
std::vector<std::string> namesOf(const std::vector<Project>& projects)
{
    std::vector<std::string> names;
    for (const Project& project : projects)
        names.push_back(project.name + ":" + std::to_string(project.sortOrder));
    return names;
}

// Members are initialized in declaration order, so the database exists before each repository
// takes its queue.
class SmallRepositories : public ::testing::Test
{
protected:
    AppDatabase database = AppDatabase::inMemory();
    ProjectRepository projects{database.dbQueue()};
    TagRepository tags{database.dbQueue()};
    SettingsRepository settings{database.dbQueue()};
};

} // namespace

TEST_F(SmallRepositories, NewProjectsGoToTheEndOfTheList)
{
    const Project first = projects.findOrCreate("Payments");
    const Project second = projects.findOrCreate("infra");
    EXPECT_EQ(first.sortOrder, 0);
    EXPECT_EQ(second.sortOrder, 1);
    EXPECT_EQ(first.color, std::nullopt);
    EXPECT_EQ(first.id.size(), 36u);
    projects.remove(first.id);
    // After "Payments" (0) is removed, the new project gets 2 rather than the remaining count of
    // 1. Removal therefore does not free a sort position.
    EXPECT_EQ(projects.findOrCreate("Web").sortOrder, 2);
}

TEST_F(SmallRepositories, FindOrCreateReusesANameInAnotherAsciiCase)
{
    const Project created = projects.findOrCreate("Payments");
    // A name equal to an existing one apart from ASCII case returns the existing project and
    // creates no row.
    EXPECT_EQ(projects.findOrCreate("PAYMENTS"), created);
    EXPECT_EQ(projects.all().size(), 1u);
    // Only ASCII letters fold: this is another project.
    projects.findOrCreate("Đông");
    // Đ and đ are not ASCII, so the second call creates a separate project named "đông".
    EXPECT_NE(projects.findOrCreate("đông").name, "Đông");
}

TEST_F(SmallRepositories, ProjectsListBySortOrderThenNameIgnoringAsciiCase)
{
    database.dbQueue()->write([](Connection& db) {
        db.execute("INSERT INTO projects (id, name, sort_order) VALUES "
                   "('1', 'zeta', 0), ('2', 'Beta', 1), ('3', 'alpha', 1), ('4', 'Gamma', 0)");
    });
    // Listing order is sort_order first, then name ignoring ASCII case: Gamma and zeta at 0, then
    // alpha before Beta at 1.
    EXPECT_EQ(namesOf(projects.all()), (std::vector<std::string>{"Gamma:0", "zeta:0", "alpha:1", "Beta:1"}));
}

TEST_F(SmallRepositories, UpdateWritesTheWholeRowAndFailsClearly)
{
    Project payments = projects.findOrCreate("Payments");
    const Project infra = projects.findOrCreate("Infra");
    payments.name = "Billing";
    payments.color = "green";
    payments.sortOrder = 5;
    projects.update(payments);
    // With sortOrder 5, Billing sorts after Infra (1), so it comes last in the list.
    EXPECT_EQ(projects.all().back(), payments);

    Project clash = infra;
    clash.name = "Billing";
    try {
        // Renaming to a name already in use breaks the unique constraint, which surfaces as a
        // DatabaseError with the extended code SQLITE_CONSTRAINT_UNIQUE.
        projects.update(clash);
        FAIL() << "duplicate name accepted";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.extendedCode(), SQLITE_CONSTRAINT_UNIQUE);
    }
    // An update whose id matches no row throws RecordNotFoundError instead of inserting a row.
    EXPECT_THROW(projects.update(Project{"no such id", "Other", 0, std::nullopt}), RecordNotFoundError);
}

TEST_F(SmallRepositories, DeletingAProjectKeepsItsItems)
{
    const Project project = projects.findOrCreate("Payments");
    SecretItem item = makeItem("card");
    item.projectId = project.id;
    insertItem(database, item);
    projects.remove(project.id);
    // Removing an unknown id is expected to do nothing and not throw.
    projects.remove("no such id");
    const auto kept = ItemRepository(database.dbQueue()).fetch(item.id);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->projectId, std::nullopt);
}

TEST_F(SmallRepositories, TagsRenameExactlyAndDeleteOnlyTheirLinks)
{
    SecretItem item = insertItem(database, makeItem("card"));
    // setTags creates tags by name when needed and links them to the item, inside the caller's
    // write transaction.
    database.dbQueue()->write([&](Connection& db) { ItemRepository::setTags({"ops", "Backend"}, item.id, db); });
    const auto listed = tags.all();
    ASSERT_EQ(listed.size(), 2u);
    // The listing puts "Backend" before "ops", so the ops tag is at index 1.
    EXPECT_EQ(listed[0].name, "Backend");
    const Tag ops = listed[1];

    // A rename that only changes case is accepted and stored exactly as given.
    tags.rename(ops.id, "OPS");
    EXPECT_EQ(tags.all()[1].name, "OPS");
    try {
        tags.rename(ops.id, "Backend");
        FAIL() << "duplicate name accepted";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.extendedCode(), SQLITE_CONSTRAINT_UNIQUE);
    }
    // Unlike a project update, renaming a tag id that does not exist throws nothing.
    EXPECT_NO_THROW(tags.rename("no such id", "x"));

    // Removing a tag drops its link but leaves the item row as it was, including updated_at, and
    // one tag stays linked.
    tags.remove(ops.id);
    const auto after = ItemRepository(database.dbQueue()).fetch(item.id);
    EXPECT_EQ(after, item); // updated_at untouched
    EXPECT_EQ(ItemRepository(database.dbQueue()).tags(item.id).size(), 1u);
}

TEST_F(SmallRepositories, ProjectAndTagObservationsFollowTheirTables)
{
    ManualScheduler main;
    std::vector<std::size_t> projectCounts, tagCounts;
    // Each observation delivers its empty initial list. After that, only the write to its own
    // table adds a delivery, so inserting the item leaves both count lists at {0, 1}.
    auto projectHandle = projects.observation().start(
        database.dbQueue(), main.scheduler(), [&](std::vector<Project> p) { projectCounts.push_back(p.size()); });
    auto tagHandle = tags.observation().start(
        database.dbQueue(), main.scheduler(), [&](std::vector<Tag> t) { tagCounts.push_back(t.size()); });
    projects.findOrCreate("Payments");
    SecretItem item = insertItem(database, makeItem("card"));
    database.dbQueue()->write([&](Connection& db) { ItemRepository::setTags({"ops"}, item.id, db); });
    main.drain();
    EXPECT_EQ(projectCounts, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(tagCounts, (std::vector<std::size_t>{0, 1}));
}

TEST_F(SmallRepositories, SettingsSetGetAndDelete)
{
    EXPECT_EQ(settings.get("autoLock.idleSeconds"), std::nullopt);
    // Setting a missing key to nullopt deletes nothing and raises no error.
    settings.set("missing", std::nullopt);
    EXPECT_EQ(settings.get("missing"), std::nullopt);

    settings.set("autoLock.idleSeconds", "300");
    // The second set replaces the value in the same row, and the count below confirms there is a
    // single row.
    settings.set("autoLock.idleSeconds", "600");
    EXPECT_EQ(settings.get("autoLock.idleSeconds"), "600");
    const auto rows = database.dbQueue()->read([](Connection& db) {
        Statement count = db.prepare("SELECT COUNT(*) FROM settings");
        count.step();
        return count.int64(0);
    });
    EXPECT_EQ(rows, 1);

    settings.set("empty", "");
    EXPECT_EQ(settings.get("empty"), ""); // present but empty is not absent
    // Setting nullopt removes the key, so get returns nullopt again.
    settings.set("autoLock.idleSeconds", std::nullopt);
    EXPECT_EQ(settings.get("autoLock.idleSeconds"), std::nullopt);
}
