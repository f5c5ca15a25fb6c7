/*
 * Tests ExpiryPolicy, which maps each SecretKind to a lifetime in days and computes an expiry date
 * from a start instant. It loads and saves those lifetimes through the settings store under
 * expiry.ttlDays.<kind>. Kinds missing from a policy's map use the defaults, and a lifetime of
 * zero or below means no expiry date. Dates are found by adding calendar days in the pinned local
 * zone, so pinTimeZone must run before expiryDate. Load falls back to the default for text that is
 * malformed or not a listed choice; save stops at the first failed write.
 */
#include "domain/ExpiryPolicy.h"

#include "PolicyTestSupport.h"
#include "data/DatabaseError.h"

#include <gtest/gtest.h>

using namespace quillvane;
using namespace quillvane::testing_support;

namespace {

// Parses a test literal; the dereference relies on each literal being well formed.
Timestamp utc(const char* text)
{
    return *parseDatabaseTimestamp(text);
}

TEST(ExpiryPolicy, TtlFallsBackToTheDefaults)
{
    // Only apiKey and secureNote are overridden; the other kinds show the defaults, where zero
    // means no expiry date.
    const ExpiryPolicy policy{{{SecretKind::apiKey, 30}, {SecretKind::secureNote, 365}}};
    EXPECT_EQ(policy.ttl(SecretKind::apiKey), 30);
    EXPECT_EQ(policy.ttl(SecretKind::secureNote), 365);
    EXPECT_EQ(policy.ttl(SecretKind::login), 180);
    EXPECT_EQ(policy.ttl(SecretKind::sshKey), 365);
    EXPECT_EQ(policy.ttl(SecretKind::envSet), 0);
    EXPECT_EQ(policy.ttl(SecretKind::recoveryCodes), 0);
    // The settings key is the fixed prefix followed by the kind's name.
    EXPECT_EQ(ExpiryPolicy::key(SecretKind::recoveryCodes), "expiry.ttlDays.recoveryCodes");
}

struct DateCase
{
    const char* name;
    const char* zone;
    ExpiryPolicy policy;
    SecretKind kind;
    const char* startUtc;
    const char* expectedUtc; // nullptr: no expiry

    friend void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }
};

class ExpiryPolicyDate : public testing::TestWithParam<DateCase>
{
};

// Calendar days keep the local wall-clock time across daylight-saving
// changes, so the UTC instant moves by the hour the zone moved.
TEST_P(ExpiryPolicyDate, AddsCalendarDaysInTheUsersZone)
{
    const DateCase& c = GetParam();
    pinTimeZone(c.zone);
    const auto date = c.policy.expiryDate(c.kind, utc(c.startUtc));
    if (!c.expectedUtc) {
        EXPECT_FALSE(date.has_value());
        return;
    }
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(formatDatabaseTimestamp(*date), c.expectedUtc);
}

// The .250 start shows fractional seconds surviving the arithmetic. Zero, negative and the default
// secureNote lifetimes all give no date. 365 calendar days across a leap day land one calendar
// date earlier in the following year.
INSTANTIATE_TEST_SUITE_P(
    Zones, ExpiryPolicyDate,
    testing::Values(
        // 31 Jan 10:00 CET + 90 days = 1 May 10:00 CEST.
        DateCase{"berlinApiKeyIntoSummerTime", "Europe/Berlin", {}, SecretKind::apiKey, "2025-01-31 09:00:00.250",
                 "2025-05-01 08:00:00.250"},
        // 1 Sep 12:00 CEST + 180 days = 28 Feb 12:00 CET.
        DateCase{"berlinLoginIntoWinterTime", "Europe/Berlin", {}, SecretKind::login, "2025-09-01 10:00:00.000",
                 "2026-02-28 11:00:00.000"},
        // 31 Jan 10:00 EST + 90 days = 1 May 10:00 EDT.
        DateCase{"newYorkApiKey", "America/New_York", {}, SecretKind::apiKey, "2025-01-31 15:00:00.000",
                 "2025-05-01 14:00:00.000"},
        // 15 Mar 12:00 CET + 30 days, over the change on 30 Mar.
        DateCase{"berlinThirtyDays", "Europe/Berlin", {{{SecretKind::apiKey, 30}}}, SecretKind::apiKey,
                 "2025-03-15 11:00:00.000", "2025-04-14 10:00:00.000"},
        DateCase{"sshKeyOverLeapDay", "UTC", {}, SecretKind::sshKey, "2024-01-15 08:30:00.000",
                 "2025-01-14 08:30:00.000"},
        DateCase{"secureNoteNeverExpires", "Europe/Berlin", {}, SecretKind::secureNote, "2025-01-31 09:00:00.000",
                 nullptr},
        DateCase{"zeroDays", "Europe/Berlin", {{{SecretKind::apiKey, 0}}}, SecretKind::apiKey,
                 "2025-01-31 09:00:00.000", nullptr},
        DateCase{"negativeDays", "Europe/Berlin", {{{SecretKind::apiKey, -5}}}, SecretKind::apiKey,
                 "2025-01-31 09:00:00.000", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

class ExpiryPolicyStorage : public testing::Test, protected SettingsFixture
{
};

TEST_F(ExpiryPolicyStorage, AbsentKeysGiveTheDefaults)
{
    // With no keys stored, load yields exactly the defaults map.
    EXPECT_EQ(ExpiryPolicy::load(settings).ttlDays, ExpiryPolicy::defaults());
}

// The strict integer reading: an optional sign, digits, nothing else, and
// only a listed choice is taken.
TEST_F(ExpiryPolicyStorage, LoadTakesOnlyStrictIntegersThatAreChoices)
{
    struct Row
    {
        const char* stored;
        std::int64_t loaded;
    };
    // -0 is accepted as 0, and 45 parses but is not a choice. Surrounding or inner spaces, a
    // decimal, a doubled sign, a negative value, a value beyond 64 bits and the multi-byte text at
    // the end all fall back to 90, the apiKey default.
    for (const Row& row : {Row{"30", 30}, Row{"+30", 30}, Row{"0", 0}, Row{"365", 365}, Row{"-0", 0},
                           Row{"45", 90}, Row{"abc", 90}, Row{"", 90}, Row{" 30", 90}, Row{"30 ", 90},
                           Row{"3 0", 90}, Row{"30.0", 90}, Row{"-30", 90}, Row{"++30", 90},
                           Row{"99999999999999999999", 90}, Row{"\xef\xbc\x93\xef\xbc\x90", 90}}) {
        // Each row overwrites the same key before loading.
        settings.set("expiry.ttlDays.apiKey", row.stored);
        EXPECT_EQ(ExpiryPolicy::load(settings).ttl(SecretKind::apiKey), row.loaded) << '"' << row.stored << '"';
    }
}

TEST_F(ExpiryPolicyStorage, SaveWritesEveryKindAndLoadsBack)
{
    const ExpiryPolicy policy{{{SecretKind::apiKey, 30}, {SecretKind::secureNote, 365}}};
    // Save writes every kind, including the ones this policy only inherits from the defaults.
    policy.save(settings);
    EXPECT_EQ(settings.get("expiry.ttlDays.apiKey"), "30");
    EXPECT_EQ(settings.get("expiry.ttlDays.login"), "180");
    EXPECT_EQ(settings.get("expiry.ttlDays.sshKey"), "365");
    EXPECT_EQ(settings.get("expiry.ttlDays.envSet"), "0");
    EXPECT_EQ(settings.get("expiry.ttlDays.secureNote"), "365");
    EXPECT_EQ(settings.get("expiry.ttlDays.recoveryCodes"), "0");
    // Each kind loads back to the lifetime the saved policy reports.
    for (const SecretKind kind : allSecretKinds)
        EXPECT_EQ(ExpiryPolicy::load(settings).ttl(kind), policy.ttl(kind));
}

TEST_F(ExpiryPolicyStorage, SaveStopsAtTheFirstErrorKeepingEarlierWrites)
{
    // apiKey and login are written before sshKey, and envSet after it, so failing sshKey leaves
    // the first two stored and envSet absent.
    failWritesOf("expiry.ttlDays.sshKey");
    EXPECT_THROW(ExpiryPolicy{}.save(settings), DatabaseError);
    // 90 is the default apiKey lifetime, written by the default-constructed policy.
    EXPECT_EQ(settings.get("expiry.ttlDays.apiKey"), "90");
    EXPECT_EQ(settings.get("expiry.ttlDays.login"), "180");
    EXPECT_EQ(settings.get("expiry.ttlDays.envSet"), std::nullopt);
}

TEST_F(ExpiryPolicyStorage, LoadPassesStorageErrorsOn)
{
    // Unlike an absent key, a missing table is an error that defaults do not mask.
    dropSettingsTable();
    EXPECT_THROW(ExpiryPolicy::load(settings), DatabaseError);
}

} // namespace
