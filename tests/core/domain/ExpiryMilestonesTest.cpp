/*
 * Tests ExpiryMilestones. For each dated, untrashed item, it picks the nearest of the 14, 7, 1 and
 * 0 day milestones not below the days left and asks a caller-supplied predicate whether that
 * milestone's marker key is already set. A reminder carries the item, the milestone and the whole
 * days left, and markerKeysToSet lists the keys to store once a reminder is shown. Marker keys
 * embed the item id, the expiry in whole seconds since 1970 and the milestone, so a changed expiry
 * produces different keys.
 */
#include "domain/ExpiryMilestones.h"

#include <gtest/gtest.h>

#include <optional>

using namespace quillvane;
using namespace std::chrono_literals;

namespace {

// Fixed reference instant; every expiry below is an offset from it, so results do not depend on
// the clock.
const Timestamp now = *parseDatabaseTimestamp("2025-03-10 12:00:00.000");

// Builds the item fields due reads: an id, a title and an optional expiry, with every other field
// left default.
SecretItem itemExpiringAt(std::optional<Timestamp> expiresAt, std::string id = "ITEM")
{
    SecretItem item;
    item.id = std::move(id);
    item.title = "Token";
    item.expiresAt = expiresAt;
    return item;
}

struct DueCase
{
    const char* name;
    std::chrono::milliseconds untilExpiry;
    std::optional<std::int64_t> milestone; // none: no reminder
    // Whole days left, rounded up; unused when no milestone is expected.
    std::int64_t daysLeft = 0;

    friend void PrintTo(const DueCase& c, std::ostream* os) { *os << c.name; }
};

class ExpiryMilestonesDue : public testing::TestWithParam<DueCase>
{
};

TEST_P(ExpiryMilestonesDue, PicksTheNearestMilestone)
{
    const DueCase& c = GetParam();
    // Records each key the predicate is asked about; returning false means nothing has been
    // notified yet.
    std::vector<std::string> asked;
    const auto reminders = ExpiryMilestones::due({itemExpiringAt(now + c.untilExpiry)}, now,
                                                 [&](const std::string& key) {
                                                     asked.push_back(key);
                                                     return false;
                                                 });
    // Items outside every milestone window must not reach the predicate at all.
    if (!c.milestone) {
        EXPECT_TRUE(reminders.empty());
        EXPECT_TRUE(asked.empty());
        return;
    }
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_EQ(reminders[0].milestone, *c.milestone);
    EXPECT_EQ(reminders[0].daysLeft, c.daysLeft);
    ASSERT_EQ(asked.size(), 1u);
    // due asks about exactly the key the reminder would store.
    EXPECT_EQ(asked[0], reminders[0].markerKey());
}

// One day in milliseconds: 24 × 3600 × 1000.
constexpr auto day = std::chrono::milliseconds{86'400'000};

// Days left is the time to expiry divided by a day, rounded up. One day and a millisecond is 2
// days, past milestone 1, so it reports 7; 7.5 days is 8, reporting 14; beyond 14 days nothing is
// due. Overdue items keep milestone 0 with 0 days left while less than 48 hours late and drop out
// at exactly 48 hours.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, ExpiryMilestonesDue,
    testing::Values(
        DueCase{"exactlyNow", 0ms, 0, 0},
        DueCase{"hundredthOfADay", 864'000ms, 1, 1},
        DueCase{"oneDay", day, 1, 1},
        DueCase{"oneDayAndAMillisecond", day + 1ms, 7, 2},
        DueCase{"sevenDays", 7 * day, 7, 7},
        DueCase{"sevenAndAHalfDays", 7 * day + day / 2, 14, 8},
        DueCase{"fourteenDays", 14 * day, 14, 14},
        DueCase{"justOverFourteenDays", 14 * day + 1ms, std::nullopt},
        DueCase{"aMillisecondOverdue", -1ms, 0, 0},
        DueCase{"thirtyHoursOverdue", -30h, 0, 0},
        DueCase{"fortySevenHoursOverdue", -47h, 0, 0},
        DueCase{"exactlyTwoDaysOverdue", -48h, std::nullopt},
        DueCase{"fortyNineHoursOverdue", -49h, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExpiryMilestones, SkipsTrashedAndUndatedItemsAndKeepsInputOrder)
{
    // A set deletedAt marks the item as trashed, so it is skipped although it would be due within
    // the hour.
    SecretItem trashed = itemExpiringAt(now + 1h, "TRASHED");
    trashed.deletedAt = now - 1h;
    const std::vector<SecretItem> items{
        itemExpiringAt(now + 10 * day, "B"), trashed, itemExpiringAt(std::nullopt, "UNDATED"),
        itemExpiringAt(now + 1h, "A")};
    const auto reminders = ExpiryMilestones::due(items, now, [](const std::string&) { return false; });
    // Reminders follow input order, not urgency: B, ten days out, comes before A, one hour out.
    ASSERT_EQ(reminders.size(), 2u);
    EXPECT_EQ(reminders[0].item.id, "B");
    EXPECT_EQ(reminders[1].item.id, "A");
}

TEST(ExpiryMilestones, AlreadyNotifiedMilestoneYieldsNothingEvenIfALowerOneIsMissing)
{
    // Three days left rounds up to the 7-day milestone.
    const SecretItem item = itemExpiringAt(now + 3 * day); // milestone 7
    const std::string seven = ExpiryMilestones::markerKey(item.id, *item.expiresAt, 7);
    // A set marker for the current milestone suppresses it, and no lower milestone is offered in
    // its place.
    EXPECT_TRUE(ExpiryMilestones::due({item}, now, [&](const std::string& k) { return k == seven; }).empty());

    // A marker of another milestone does not stop the reminder.
    const std::string fourteen = ExpiryMilestones::markerKey(item.id, *item.expiresAt, 14);
    EXPECT_EQ(ExpiryMilestones::due({item}, now, [&](const std::string& k) { return k == fourteen; }).size(), 1u);
}

TEST(ExpiryMilestones, MarkerKeysCoverTheMilestoneAndEveryEarlierOne)
{
    const SecretItem item = itemExpiringAt(*fromSecondsSince1970(1'700'000'000.5), "ID-1");
    const auto keysAt = [&](std::int64_t milestone) {
        // The days-left field of the reminder passed here is zero.
        return ExpiryMilestones::markerKeysToSet({item, milestone, 0});
    };
    // The half second is dropped. Each milestone's keys also include every larger milestone, so
    // storing them after the 7-day reminder covers the 14-day one as well.
    EXPECT_EQ(keysAt(14), (std::vector<std::string>{"notified.ID-1.1700000000.14"}));
    EXPECT_EQ(keysAt(7), (std::vector<std::string>{"notified.ID-1.1700000000.14", "notified.ID-1.1700000000.7"}));
    EXPECT_EQ(keysAt(0), (std::vector<std::string>{"notified.ID-1.1700000000.14", "notified.ID-1.1700000000.7",
                                                   "notified.ID-1.1700000000.1", "notified.ID-1.1700000000.0"}));
}

TEST(ExpiryMilestones, MarkerKeySecondsTruncateTowardZero)
{
    struct Row
    {
        std::int64_t millis;
        const char* key;
    };
    // Seconds truncate toward zero, not downward: -1500 ms gives -1 and -999 ms gives 0 rather
    // than -1.
    for (const Row& row : {Row{0, "notified.X.0.1"}, Row{1999, "notified.X.1.1"}, Row{-1500, "notified.X.-1.1"},
                           Row{-86'400'000, "notified.X.-86400.1"}, Row{-999, "notified.X.0.1"}}) {
        EXPECT_EQ(ExpiryMilestones::markerKey("X", Timestamp{std::chrono::milliseconds{row.millis}}, 1), row.key)
            << row.millis;
    }
    // An expiry date before 1970 round-trips through `due`.
    const Timestamp past = *parseDatabaseTimestamp("1969-12-31 00:00:00.000");
    // Two days before an expiry that lies before 1970, two days left means milestone 7, and the
    // key carries the negative seconds -86400.
    const auto reminders = ExpiryMilestones::due({itemExpiringAt(past, "OLD")}, past - 2 * day,
                                                 [](const std::string&) { return false; });
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_EQ(reminders[0].markerKey(), "notified.OLD.-86400.7");
}

} // namespace
