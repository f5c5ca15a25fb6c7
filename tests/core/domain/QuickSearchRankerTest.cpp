/*
 * Tests QuickSearchRanker's scoring and ordering of SecretItem lists against a query. The
 * table-driven score cases set the rank of each kind of match: title prefix 4, later-word prefix
 * 3, title substring 2, service, username or URL substring 1, nothing 0. The fixture cases run
 * rank() under the en_US_POSIX locale and check the whole order: score first, then most recent
 * lastUsedAt, then title by locale collation. They also check the result limit and that a blank
 * query keeps every item.
 */
#include "domain/QuickSearchRanker.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <optional>

using namespace quillvane;
using namespace std::chrono_literals;

namespace {

// A shared reference time; items used at base + 1h count as more recent than items used at base.
const Timestamp base = *parseDatabaseTimestamp("2025-01-01 00:00:00.000");

// The title is copied into id before it is moved into title, so each item's id equals its title.
SecretItem item(std::string title, std::optional<Timestamp> lastUsedAt = std::nullopt,
                std::optional<std::string> service = std::nullopt)
{
    SecretItem i;
    i.id = title;
    i.title = std::move(title);
    i.lastUsedAt = lastUsedAt;
    i.service = std::move(service);
    return i;
}

// Reduces a ranked result to its titles so that a whole order can be compared in one assertion.
std::vector<std::string> titles(const std::vector<SecretItem>& items)
{
    std::vector<std::string> out;
    for (const auto& i : items)
        out.push_back(i.title);
    return out;
}

// The order must not follow the process locale. ICU's default under
// LC_ALL=C is en_US_POSIX, whose collation puts every capital before every
// small letter; run every case under it.
class QuickSearchRankerTest : public testing::Test
{
protected:
    // Setting this locale makes a test fail if rank() fell back to the process default, because
    // "Bravo" would then sort before "alpha".
    void SetUp() override
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US_POSIX"), status);
    }
    void TearDown() override
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale::getUS(), status);
    }
};

struct ScoreCase
{
    const char* name;
    SecretItem item;
    std::string query;
    int score;

    // gtest prints only the case name, so a failing row is named by its label rather than a dump
    // of the SecretItem.
    friend void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }
};

class QuickSearchRankerScore : public testing::TestWithParam<ScoreCase>
{
};

TEST_P(QuickSearchRankerScore, MatchesTitleThenOtherFields)
{
    const auto& c = GetParam();
    // The query goes through normalizedQuery first, as in ranking. The first row shows that tabs,
    // an ideographic space and mixed case are stripped down to "git", which prefixes "GitHub", so
    // it scores 4.
    EXPECT_EQ(QuickSearchRanker::score(c.item, QuickSearchRanker::normalizedQuery(c.query)), c.score);
}

// Leaves the title "Token" free of the query, so only the username or URL can match.
SecretItem withFields(std::optional<std::string> username, std::optional<std::string> url)
{
    SecretItem i = item("Token");
    i.username = std::move(username);
    i.url = std::move(url);
    return i;
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuickSearchRankerScore,
    testing::Values(
        ScoreCase{"titleStartsWith", item("GitHub deploy key"), " \tGiT\u3000", 4},
        ScoreCase{"secondWordStartsWith", item("My  github token"), "git", 3},
        ScoreCase{"titleContains", item("legit thing"), "GIT", 2},
        ScoreCase{"serviceContains", item("Deploy token", std::nullopt, "GitHub"), "git", 1},
        ScoreCase{"usernameContains", withFields("ops@git.example", std::nullopt), "git", 1},
        ScoreCase{"urlContains", withFields(std::nullopt, "https://GIT.example"), "git", 1},
        ScoreCase{"noMatch", item("Stripe"), "git", 0},
        ScoreCase{"queryWithSpaceMatchesAcrossWords", item("AWS prod key"), "s pr", 2},
        ScoreCase{"fullUnicodeLowerCase", item("\u00c4RGER"), "\u00e4r", 4},
        ScoreCase{"canonicallyEquivalentTitle", item("Cafe\u0301 login"), "caf\u00e9", 4},
        ScoreCase{"canonicallyEquivalentQuery", item("Caf\u00e9 login"), "cafe\u0301", 4},
        ScoreCase{"noMatchInsideACharacter", item("q\u0307x"), "q", 0},
        ScoreCase{"vietnamese", item("Kh\u00f3a \u0110\u0103ng nh\u1eadp"), "\u0111\u0102ng", 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The four score-3 items split by use: "alpha GitHub" (base+2h) comes before "beta github"
// (base+1h), and both come before the two never-used items. Those two are ordered by title.
// "stripe" scores 0 and is dropped.
TEST_F(QuickSearchRankerTest, OrdersByScoreThenRecentUseThenTitle)
{
    const std::vector<SecretItem> items{
        item("zeta github", std::nullopt),         // 3, never used
        item("beta github", base + 1h),             // 3, used earlier
        item("Alpha github", std::nullopt),         // 3, never used
        item("github", base),                       // 4
        item("notes", std::nullopt, "GitHub"),      // 1
        item("alpha GitHub", base + 2h),            // 3, used last
        item("stripe"),                             // 0: dropped
    };
    EXPECT_EQ(titles(QuickSearchRanker::rank(items, "git", 10)),
              (std::vector<std::string>{"github", "alpha GitHub", "beta github", "Alpha github", "zeta github",
                                        "notes"}));
}

// Three items share one use time, so collation decides their order. "Delta" was never used and
// comes after all used items, even though its title would place it third.
TEST_F(QuickSearchRankerTest, EqualUseTimesFallBackToTitleIgnoringCase)
{
    const std::vector<SecretItem> items{item("charlie", base), item("Bravo", base), item("alpha", base),
                                        item("Delta")};
    EXPECT_EQ(titles(QuickSearchRanker::rank(items, "", 10)),
              (std::vector<std::string>{"alpha", "Bravo", "charlie", "Delta"}));
}

// Without a locale the collator keeps Đ among the D titles and É under E, in both cases ignoring
// capital letters.
TEST_F(QuickSearchRankerTest, TitlesOrderIgnoresCaseAndPlacesAccentsInTheAlphabet)
{
    const std::vector<SecretItem> items{item("cherry"), item("Date"), item("apple"), item("Banana"),
                                        item("\u00c9clair"), item("zebra"), item("\u0110\u00e0 L\u1ea1t"),
                                        item("Dao")};
    EXPECT_EQ(titles(QuickSearchRanker::rank(items, "", 10)),
              (std::vector<std::string>{"apple", "Banana", "cherry", "\u0110\u00e0 L\u1ea1t", "Dao", "Date",
                                        "\u00c9clair", "zebra"}));
    // Vietnamese has \u0110 as a letter of its own, after D.
    EXPECT_EQ(titles(QuickSearchRanker::rank(items, "", 10, TitleCollator("vi"))),
              (std::vector<std::string>{"apple", "Banana", "cherry", "Dao", "Date", "\u0110\u00e0 L\u1ea1t",
                                        "\u00c9clair", "zebra"}));
}

TEST_F(QuickSearchRankerTest, EmptyQueryGivesRecentItemsThenTitlesCutToTheLimit)
{
    const std::vector<SecretItem> items{item("b"), item("old", base), item("A"), item("new", base + 1min),
                                        item("c")};
    // A whitespace-only query is treated as empty. The two used items come first, newest first,
    // then titles in order. The limit of 4 leaves out "c".
    EXPECT_EQ(titles(QuickSearchRanker::rank(items, " \t ", 4)), (std::vector<std::string>{"new", "old", "A", "b"}));
    EXPECT_EQ(titles(QuickSearchRanker::rank(items, "", 2)), (std::vector<std::string>{"new", "old"}));
}

TEST_F(QuickSearchRankerTest, LimitZeroAndLargeLimits)
{
    const std::vector<SecretItem> items{item("one"), item("two")};
    EXPECT_TRUE(QuickSearchRanker::rank(items, "", 0).empty());
    EXPECT_TRUE(QuickSearchRanker::rank(items, "o", 0).empty());
    // "o" occurs in both titles, so a limit above the number of matches returns all of them.
    EXPECT_EQ(QuickSearchRanker::rank(items, "o", 99).size(), 2u);
}

} // namespace
