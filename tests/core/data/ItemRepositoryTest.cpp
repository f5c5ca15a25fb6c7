/*
 * Tests ItemRepository's listing, search, tag linking and item updates against an in-memory
 * AppDatabase. The fixture inserts seven items through add, which writes each item and its tags in
 * one write and records its id by title in ids; the repository's clock is fixed at now.
 * ItemRepositoryList runs one fetch per ListCase, combining scope, sort and search text, and
 * compares titles in order. ItemRepositorySetTags resets the tag tables before calling setTags and
 * checks three things: the item's links, another item's links and the full tag list. Other tests
 * cover fetch by id, the generated SQL, observation delivery, bulk tag search and blob order.
 */
#include "DataTestSupport.h"

#include "data/DatabaseError.h"
#include "data/ItemRepository.h"
#include "data/RecordNotFoundError.h"
#include "data/TagRepository.h"
#include "models/VaultError.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>

using namespace quillvane;
using namespace quillvane::testing_support;

namespace {

// now is at(5, 12). Expiry horizons, expired items and the repository clock are all measured from
// it.
const Timestamp now = at(5, 12);

std::vector<std::string> titles(const std::vector<SecretItem>& items)
{
    std::vector<std::string> result;
    for (const SecretItem& item : items)
        result.push_back(item.title);
    return result;
}

std::vector<std::string> tagNames(const std::vector<Tag>& tags)
{
    std::vector<std::string> names;
    for (const Tag& tag : tags)
        names.push_back(tag.name);
    return names;
}

// Five live items and two in the Trash, across two projects and three tags.
class ItemRepositoryTest : public ::testing::Test
{
public:
    // An unknown name returns an empty id, which matches no tag.
    std::string tagId(const std::string& name)
    {
        for (const Tag& tag : TagRepository(queue()).all())
            if (tag.name == name)
                return tag.id;
        return {};
    }

protected:
    void SetUp() override
    {
        queue()->write([](Connection& db) {
            db.execute("INSERT INTO projects (id, name, sort_order) VALUES ('P1', 'Đông Á', 0), ('P2', 'Payments', 1)");
        });
        SecretItem stripe = makeItem("Stripe API");
        stripe.service = "stripe";
        stripe.projectId = "P2";
        stripe.favorite = true;
        stripe.lastUsedAt = at(4);
        stripe.expiresAt = at(10);
        add(stripe, {});
        SecretItem github = makeItem("github token");
        github.username = "octo";
        github.url = "https://github.com";
        github.lastUsedAt = at(5);
        github.createdAt = at(2);
        add(github, {"backend", "CI"});
        SecretItem aws = makeItem("aws root", SecretKind::login);
        aws.projectId = "P1";
        aws.createdAt = at(3);
        aws.expiresAt = at(4); // already expired
        add(aws, {});
        SecretItem zeta = makeItem("Zeta note", SecretKind::secureNote);
        zeta.createdAt = at(4);
        zeta.expiresAt = now + days(7); // exactly at the horizon
        add(zeta, {"ops"});
        SecretItem wifi = makeItem("mật khẩu wifi", SecretKind::login);
        wifi.createdAt = at(5);
        // This is one day past the seven-day horizon, so expiring(7) leaves this item out while
        // keeping the one at exactly now + 7 days.
        wifi.expiresAt = now + days(8);
        add(wifi, {});
        SecretItem alpha = makeItem("alpha old");
        alpha.deletedAt = at(2);
        add(alpha, {"backend"});
        SecretItem beta = makeItem("Beta db", SecretKind::login);
        beta.deletedAt = at(3);
        add(beta, {});
    }

    void add(const SecretItem& item, const std::vector<std::string>& tags)
    {
        // The item and its tag links share one write, so a failing setTags leaves no half-added
        // item.
        queue()->write([&](Connection& db) {
            insertItem(db, item);
            ItemRepository::setTags(tags, item.id, db);
        });
        ids[item.title] = item.id;
    }

    std::vector<std::string> linksOf(const std::string& itemId) { return tagNames(repository.tags(itemId)); }

    const std::shared_ptr<DatabaseQueue>& queue() { return database.dbQueue(); }

    AppDatabase database = AppDatabase::inMemory();
    // The clock lambda returns now on every call, so the updatedAt values the repository stamps
    // are predictable.
    ItemRepository repository{database.dbQueue(), [] { return now; }};
    std::map<std::string, std::string> ids;
};

// scope is a function of the fixture because a tag scope needs an id that exists only after SetUp.
struct ListCase
{
    std::string name;
    std::function<ItemQuery::Scope(ItemRepositoryTest&)> scope;
    ItemQuery::Sort sort;
    std::string search;
    std::vector<std::string> expected;
};

void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.name;
}

class ItemRepositoryList : public ItemRepositoryTest, public ::testing::WithParamInterface<ListCase>
{
};

using Scope = ItemQuery::Scope;
using Sort = ItemQuery::Sort;

// Wraps a scope that needs no fixture data in the function shape that ListCase expects.
auto fixed(Scope scope)
{
    return [scope](ItemRepositoryTest&) { return scope; };
}

// The five live items ordered by title with ASCII case ignored. The trashed items never appear
// under Scope::all.
const std::vector<std::string> allByTitle{"aws root", "github token", "mật khẩu wifi", "Stripe API", "Zeta note"};

} // namespace

TEST_P(ItemRepositoryList, FetchesTheScopeInOrderAndFilters)
{
    const ListCase& c = GetParam();
    const ItemQuery query{c.scope(*this), c.search, c.sort};
    EXPECT_EQ(titles(repository.fetch(query, now)), c.expected);
}

// created lists newest first. lastUsed lists used items newest first, then the rest by title.
// expires lists dated items soonest first, undated last. recent lists only the two used items.
// expiring(7) keeps the already expired item. Search folds case and Vietnamese marks in both the
// needle and the fields. It trims spaces, tabs and Unicode spaces but not line feeds, and matches
// tag names, usernames and urls. Fields are joined by line feeds, so a needle spanning service and
// project name matches, but a trailing line feed matches nothing.
INSTANTIATE_TEST_SUITE_P(Scopes, ItemRepositoryList,
    ::testing::Values(ListCase{"allByTitleIgnoringAsciiCase", fixed(Scope::all()), Sort::title, "", allByTitle},
        ListCase{"allByCreationNewestFirst", fixed(Scope::all()), Sort::created, "",
            {"mật khẩu wifi", "Zeta note", "aws root", "github token", "Stripe API"}},
        ListCase{"allByLastUseThenTitle", fixed(Scope::all()), Sort::lastUsed, "",
            {"github token", "Stripe API", "aws root", "mật khẩu wifi", "Zeta note"}},
        ListCase{"allByExpiryDatedFirst", fixed(Scope::all()), Sort::expires, "",
            {"aws root", "Stripe API", "Zeta note", "mật khẩu wifi", "github token"}},
        ListCase{"trashOnlyByTitleIgnoringAsciiCase", fixed(Scope::trash()), Sort::title, "", {"alpha old", "Beta db"}},
        ListCase{"favorites", fixed(Scope::favorites()), Sort::title, "", {"Stripe API"}},
        ListCase{
            "recentIgnoresTheRequestedSort", fixed(Scope::recent()), Sort::created, "", {"github token", "Stripe API"}},
        ListCase{"expiringWithinSevenDaysIncludesExpired", fixed(Scope::expiring(7)), Sort::expires, "",
            {"aws root", "Stripe API", "Zeta note"}},
        ListCase{"kind", fixed(Scope::kind(SecretKind::login)), Sort::title, "", {"aws root", "mật khẩu wifi"}},
        ListCase{"project", fixed(Scope::project("P2")), Sort::title, "", {"Stripe API"}},
        ListCase{"tagLeavesTrashedItemsOut", [](auto& t) { return Scope::tag(t.tagId("backend")); }, Sort::title, "",
            {"github token"}},
        ListCase{"searchIgnoresCase", fixed(Scope::all()), Sort::title, "api", {"Stripe API"}},
        ListCase{
            "searchIsTrimmedOfSpacesAndTabs", fixed(Scope::all()), Sort::title, " \tapi\u00a0\u3000", {"Stripe API"}},
        ListCase{"searchOfOnlySpacesIsNoFilter", fixed(Scope::all()), Sort::title, "  \t ", allByTitle},
        ListCase{"searchMatchesProjectWithoutAccents", fixed(Scope::all()), Sort::title, "dong", {"aws root"}},
        ListCase{"searchFoldsTheNeedleToo", fixed(Scope::all()), Sort::title, "ĐÔNG", {"aws root"}},
        ListCase{"searchIgnoresVietnameseMarks", fixed(Scope::all()), Sort::title, "mat khau", {"mật khẩu wifi"}},
        ListCase{"searchMatchesTagNames", fixed(Scope::all()), Sort::title, "backend", {"github token"}},
        ListCase{"searchMatchesUsernameAndUrl", fixed(Scope::all()), Sort::title, "github.com", {"github token"}},
        ListCase{
            "searchJoinsFieldsWithLineFeeds", fixed(Scope::all()), Sort::title, "stripe\npayments", {"Stripe API"}},
        ListCase{"lineBreaksAreNotTrimmed", fixed(Scope::all()), Sort::title, "payments\n", {}},
        ListCase{"searchStaysInsideTheScope", fixed(Scope::trash()), Sort::title, "backend", {"alpha old"}},
        ListCase{"searchWithoutMatch", fixed(Scope::all()), Sort::title, "nothing like it", {}}),
    [](const auto& info) { return info.param.name; });

// listStatement only builds the SQL text. Each scope adds its WHERE fragment and each sort its
// ORDER BY after a fixed SELECT i.* FROM items i.
TEST(ItemRepositoryStatement, IsBuiltFromTheScopeAndSortTexts)
{
    EXPECT_EQ(ItemRepository::listStatement(Scope::favorites(), Sort::title),
        "SELECT i.* FROM items i WHERE i.deleted_at IS NULL AND i.favorite = 1 ORDER BY i.title COLLATE NOCASE");
    EXPECT_EQ(ItemRepository::listStatement(Scope::trash(), Sort::created),
        "SELECT i.* FROM items i WHERE i.deleted_at IS NOT NULL ORDER BY i.created_at DESC");
}

TEST_F(ItemRepositoryTest, FetchByIdFindsTrashedItemsAndNothingForUnknownIds)
{
    // Fetching by id ignores deleted_at, so a trashed item comes back with its deletion time
    // at(3).
    const auto trashed = repository.fetch(ids.at("Beta db"));
    ASSERT_TRUE(trashed);
    EXPECT_EQ(trashed->deletedAt, at(3));
    // Passed as std::string to reach the id overload. An unknown id gives an empty result rather
    // than throwing.
    EXPECT_FALSE(repository.fetch(std::string("no such id")));
}

TEST_F(ItemRepositoryTest, ObservationDeliversTheListAndFollowsTagChanges)
{
    ManualScheduler main;
    std::vector<std::vector<std::string>> lists;
    // No item matches deploy at first, so the first delivery is an empty list. After the write
    // tags the note with deploy, the second delivery holds it. Both arrive only when main.drain
    // runs.
    auto handle
        = repository.observation(ItemQuery{Scope::all(), "deploy", Sort::title})
              .start(queue(), main.scheduler(), [&](std::vector<SecretItem> items) { lists.push_back(titles(items)); });
    queue()->write([&](Connection& db) { ItemRepository::setTags({"deploy"}, ids.at("Zeta note"), db); });
    main.drain();
    EXPECT_EQ(lists, (std::vector<std::vector<std::string>>{{}, {"Zeta note"}}));
}

// Enough linked items to grow the search's link table, and one item whose
// links are far apart in item_tags, the second behind all the others.
TEST_F(ItemRepositoryTest, SearchFindsTagsOfEveryLinkedItemInLinkOrder)
{
    const std::string stripe = ids.at("Stripe API");
    queue()->write([&](Connection& db) {
        // One tag is linked before the bulk rows and the other after them, so this item's two
        // links are separated by 2400 other rows in item_tags.
        db.execute("INSERT INTO tags (id, name) VALUES ('TK', 'Khoá chính'), ('TO', 'ops-extra')");
        db.execute("INSERT INTO item_tags (item_id, tag_id) VALUES (?, 'TK')", stripe);
        // Each of the 1200 items gets its own tag-NNNN plus the shared bulk tag.
        for (int n = 0; n < 1200; ++n) {
            SecretItem item = makeItem("bulk item " + std::to_string(n));
            insertItem(db, item);
            char tag[16];
            std::snprintf(tag, sizeof tag, "tag-%04d", n);
            ItemRepository::setTags({tag, "bulk"}, item.id, db);
        }
        db.execute("INSERT INTO item_tags (item_id, tag_id) VALUES (?, 'TO')", stripe);
    });
    auto search = [&](const std::string& text) {
        return titles(repository.fetch(ItemQuery{Scope::all(), text, Sort::title}, now));
    };
    // AG-119 matches tag-1190 through tag-1199 with case ignored: ten items.
    EXPECT_EQ(search("tag-0777"), (std::vector<std::string>{"bulk item 777"}));
    EXPECT_EQ(search("AG-119").size(), 10u);
    EXPECT_EQ(search("bulk").size(), 1200u);
    // KHOA matches the tag Khoá chính with case and the accent folded.
    EXPECT_EQ(search("KHOA"), (std::vector<std::string>{"Stripe API"}));
    EXPECT_EQ(search("ops-ext"), (std::vector<std::string>{"Stripe API"}));
    // The line-feed needle matches because the item's tag names are joined in link order, Khoá
    // chính before ops-extra. The reversed needle below therefore finds nothing.
    EXPECT_EQ(search("chính\nops"), (std::vector<std::string>{"Stripe API"}));
    EXPECT_EQ(search("ops-extra\nkhoa"), (std::vector<std::string>{}));
}

TEST_F(ItemRepositoryTest, SetFavoriteLeavesUpdatedAtAlone)
{
    const std::string id = ids.at("aws root");
    // setFavorite leaves updatedAt at at(1), and an unknown id is a silent no-op.
    repository.setFavorite(true, id);
    const auto item = repository.fetch(id);
    EXPECT_TRUE(item->favorite);
    EXPECT_EQ(item->updatedAt, at(1));
    EXPECT_NO_THROW(repository.setFavorite(true, "no such id"));
}

TEST_F(ItemRepositoryTest, MarkingARecoveryCodeKeepsOtherMarksAndStampsTheItem)
{
    const std::string id = ids.at("aws root");
    // Each call on an existing item returns true. A repeated mark keeps its first date, and
    // nullopt clears slot 5, leaving only slot 2. updatedAt becomes now from the repository clock.
    EXPECT_TRUE(repository.markRecoveryCode(id, 2, at(3, 0)));
    EXPECT_TRUE(repository.markRecoveryCode(id, 5, at(4, 0)));
    EXPECT_TRUE(repository.markRecoveryCode(id, 2, at(6, 0))); // keeps its first date
    EXPECT_TRUE(repository.markRecoveryCode(id, 5, std::nullopt));
    const auto item = repository.fetch(id);
    EXPECT_EQ(item->usedRecoveryCodes(), (std::map<std::int64_t, Timestamp>{{2, at(3, 0)}}));
    EXPECT_EQ(item->updatedAt, now);
    // An unknown id returns false instead of throwing.
    EXPECT_FALSE(repository.markRecoveryCode("no such id", 1, at(3, 0)));
}

TEST_F(ItemRepositoryTest, TagsOfAnItemAreOrderedIgnoringAsciiCase)
{
    queue()->write([&](Connection& db) {
        // The names are given in reverse order, and tags(id) sorts them with ASCII case folded, so
        // Alpha comes first.
        ItemRepository::setTags({"gamma", "beta", "Alpha"}, ids.at("Zeta note"), db);
    });
    EXPECT_EQ(linksOf(ids.at("Zeta note")), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
}

TEST_F(ItemRepositoryTest, BlobsAreOrderedByFieldThenSlot)
{
    const std::string id = ids.at("aws root");
    // Rows are inserted out of order, so the result shows blobs sorted by field then slot rather
    // than by insertion.
    queue()->write([&](Connection& db) {
        for (const auto& [field, slot] :
            std::vector<std::pair<std::string, int>>{{"password", 1}, {"notes", 0}, {"password", 0}})
            insertBlob(db, SecretBlob{newIdentifier(), id, field, slot, {1}, {2}, at(1)});
    });
    std::vector<std::string> order;
    for (const SecretBlob& blob : repository.blobs(id))
        order.push_back(blob.field + std::to_string(blob.slot));
    EXPECT_EQ(order, (std::vector<std::string>{"notes0", "password0", "password1"}));
}

namespace {

struct SetTagsCase
{
    std::string name;
    std::vector<std::string> existingTags; // created before, linked to another item
    std::vector<std::string> given;
    std::vector<std::string> linked;  // the item's tags afterwards
    std::vector<std::string> allTags; // every tag afterwards
};

void PrintTo(const SetTagsCase& c, std::ostream* os)
{
    *os << c.name;
}

class ItemRepositorySetTags : public ItemRepositoryTest, public ::testing::WithParamInterface<SetTagsCase>
{
};

} // namespace

TEST_P(ItemRepositorySetTags, LinksExactlyTheNamedTags)
{
    const SetTagsCase& c = GetParam();
    const std::string other = ids.at("Stripe API");
    const std::string item = ids.at("aws root");
    queue()->write([&](Connection& db) {
        // Clearing all links and tags first makes the final tag list depend only on the case:
        // stale plus whatever the case creates.
        db.execute("DELETE FROM item_tags");
        db.execute("DELETE FROM tags");
        ItemRepository::setTags(c.existingTags, other, db);
        // stale is linked to the item beforehand, so each case also checks that setTags removes
        // links it is not given.
        ItemRepository::setTags({"stale"}, item, db);
    });
    queue()->write([&](Connection& db) { ItemRepository::setTags(c.given, item, db); });

    EXPECT_EQ(linksOf(item), c.linked);
    EXPECT_EQ(linksOf(other), c.existingTags);
    auto all = tagNames(TagRepository(queue()).all());
    // Names are compared sorted by byte value, so non-ASCII names come after stale.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, c.allTags);
}

// Names are trimmed of whitespace including Unicode spaces, and empty names are dropped. A name
// matches an existing tag ignoring ASCII case only, and the first spelling seen, or the existing
// tag's, is kept. Đông and đông differ outside ASCII, so they stay two tags.
INSTANTIATE_TEST_SUITE_P(Names, ItemRepositorySetTags,
    ::testing::Values(SetTagsCase{"emptyAndAsciiCaseVariantsMakeOneTag", {}, {"Backend", "", "backend "}, {"Backend"},
                          {"Backend", "stale"}},
        SetTagsCase{"existingTagInAnotherCaseIsReused", {"BACKEND"}, {"backend", "", " Backend\t"}, {"BACKEND"},
            {"BACKEND", "stale"}},
        SetTagsCase{"exactDuplicatesLinkOnce", {}, {"ops", "ops"}, {"ops"}, {"ops", "stale"}},
        SetTagsCase{"noNamesUnlinksAll", {}, {}, {}, {"stale"}},
        SetTagsCase{"unicodeSpacesTrimmed", {}, {"\u3000ops\u00a0"}, {"ops"}, {"ops", "stale"}},
        SetTagsCase{"nonAsciiCaseIsADifferentTag", {"Đông"}, {"đông"}, {"đông"}, {"stale", "Đông", "đông"}}),
    [](const auto& info) { return info.param.name; });
