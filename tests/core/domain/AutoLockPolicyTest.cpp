/*
 * Checks AutoLockPolicy in two groups: pure tests of the raw idle-seconds mapping and of
 * shouldLock for each event kind, and storage tests that save and load the policy through the
 * settings fixture. In the storage cases, load falls back to the defaults (five minutes, lock on
 * sleep and on screen lock, not when hidden) for each malformed or unlisted text tried. Save
 * writes the four keys in a fixed order and stops at the first failing write without undoing
 * earlier ones. Load passes database failures on as DatabaseError.
 */
#include "domain/AutoLockPolicy.h"

#include "PolicyTestSupport.h"
#include "data/DatabaseError.h"

#include <gtest/gtest.h>

using namespace quillvane;
using namespace quillvane::testing_support;
using IdleTimeout = AutoLockPolicy::IdleTimeout;
using Event = AutoLockPolicy::Event;

namespace {

TEST(AutoLockPolicy, IdleTimeoutFromRawAcceptsExactlyTheFiveValues)
{
    EXPECT_EQ(AutoLockPolicy::idleTimeoutFromRaw(60), IdleTimeout::oneMinute);
    EXPECT_EQ(AutoLockPolicy::idleTimeoutFromRaw(0), IdleTimeout::never);
    EXPECT_EQ(AutoLockPolicy::idleTimeoutFromRaw(1800), IdleTimeout::thirtyMinutes);
    EXPECT_EQ(AutoLockPolicy::idleTimeoutFromRaw(600), std::nullopt);
    // 600 lies between listed values and -60 is negative, so neither maps to a timeout.
    EXPECT_EQ(AutoLockPolicy::idleTimeoutFromRaw(-60), std::nullopt);
}

TEST(AutoLockPolicy, ShouldLock)
{
    // The three flags follow idleTimeout in the order sleep, screen lock, hidden, as the rows
    // below show: oneMinute locks on sleep and when hidden but not on screen lock.
    const AutoLockPolicy oneMinute{IdleTimeout::oneMinute, true, false, true};
    const AutoLockPolicy never{IdleTimeout::never, false, true, false};
    struct Row
    {
        const char* name;
        // Held by reference; both referenced policies are locals that outlive the loop over the
        // braced rows.
        const AutoLockPolicy& policy;
        Event event;
        bool locks;
    };
    for (const Row& row : {
             // The idle threshold is inclusive: 59.9 seconds against a 60-second timeout stays
             // unlocked, while exactly 60 locks. A never timeout ignores idle time of any length,
             // zero included.
             Row{"justBelowTimeout", oneMinute, Event::idle(59.9), false},
             Row{"exactlyTimeout", oneMinute, Event::idle(60), true},
             Row{"pastTimeout", oneMinute, Event::idle(3600), true},
             Row{"neverIdle", never, Event::idle(1e12), false},
             Row{"neverIdleZero", never, Event::idle(0), false},
             Row{"sleepOn", oneMinute, Event::willSleep(), true},
             Row{"sleepOff", never, Event::willSleep(), false},
             Row{"screenLockOff", oneMinute, Event::screenLocked(), false},
             Row{"screenLockOn", never, Event::screenLocked(), true},
             Row{"hiddenOn", oneMinute, Event::appHidden(), true},
             Row{"hiddenOff", never, Event::appHidden(), false},
         })
        EXPECT_EQ(row.policy.shouldLock(row.event), row.locks) << row.name;
}

class AutoLockPolicyStorage : public testing::Test, protected SettingsFixture
{
};

TEST_F(AutoLockPolicyStorage, FreshDatabaseGivesTheDefaults)
{
    // The defaults are five minutes, lock on sleep and on screen lock, but not when hidden.
    EXPECT_EQ(AutoLockPolicy::load(settings), (AutoLockPolicy{IdleTimeout::fiveMinutes, true, true, false}));
}

TEST_F(AutoLockPolicyStorage, IdleSecondsAreReadStrictly)
{
    struct Row
    {
        const char* stored;
        IdleTimeout loaded;
    };
    // Only plain digits with an optional leading plus are read. 600 is a number but not one of the
    // timeouts, so it falls back like the malformed texts. The last row is 2^64 + 60, so a reading
    // that wrapped modulo 2^64 would give oneMinute; the expected result is the default.
    for (const Row& row : {Row{"60", IdleTimeout::oneMinute}, Row{"+60", IdleTimeout::oneMinute},
                           Row{"0", IdleTimeout::never}, Row{"900", IdleTimeout::fifteenMinutes},
                           Row{"1800", IdleTimeout::thirtyMinutes}, Row{"600", IdleTimeout::fiveMinutes},
                           Row{" 60", IdleTimeout::fiveMinutes}, Row{"60 ", IdleTimeout::fiveMinutes},
                           Row{"", IdleTimeout::fiveMinutes}, Row{"one", IdleTimeout::fiveMinutes},
                           Row{"-60", IdleTimeout::fiveMinutes},
                           Row{"18446744073709551676", IdleTimeout::fiveMinutes}}) {
        // Each row overwrites the same key, so each load sees only that row's text.
        settings.set("autoLock.idleSeconds", row.stored);
        EXPECT_EQ(AutoLockPolicy::load(settings).idleTimeout, row.loaded) << '"' << row.stored << '"';
    }
}

TEST_F(AutoLockPolicyStorage, FlagsAreOnExactlyForOne)
{
    // Only the exact text "1" switches a flag on; "true", "01" and " 1" all read as off, the same
    // as "0" and empty.
    for (const char* key : {"autoLock.onSleep", "autoLock.onScreenLock", "autoLock.whenHidden"})
        for (const auto& [stored, on] : std::vector<std::pair<const char*, bool>>{
                 {"1", true}, {"0", false}, {"true", false}, {"", false}, {" 1", false}, {"01", false}}) {
            settings.set(key, stored);
            const AutoLockPolicy loaded = AutoLockPolicy::load(settings);
            // Picks the field for the key just written; the other two keys keep whatever earlier
            // iterations stored.
            const bool value = std::string(key) == "autoLock.onSleep"        ? loaded.lockOnSleep
                             : std::string(key) == "autoLock.onScreenLock" ? loaded.lockOnScreenLock
                                                                            : loaded.lockWhenHidden;
            EXPECT_EQ(value, on) << key << " = \"" << stored << '"';
        }
}

TEST_F(AutoLockPolicyStorage, SaveWritesTheTextsAndLoadsBack)
{
    for (const AutoLockPolicy& policy : {AutoLockPolicy{IdleTimeout::never, false, true, true},
                                         AutoLockPolicy{IdleTimeout::thirtyMinutes, true, false, false}}) {
        // Both policies go into the same store, so after the loop it holds the second one, which
        // the text checks below read.
        policy.save(settings);
        EXPECT_EQ(AutoLockPolicy::load(settings), policy);
    }
    // The timeout is stored in seconds, and each flag as "1" or "0".
    EXPECT_EQ(settings.get("autoLock.idleSeconds"), "1800");
    EXPECT_EQ(settings.get("autoLock.onSleep"), "1");
    EXPECT_EQ(settings.get("autoLock.onScreenLock"), "0");
    EXPECT_EQ(settings.get("autoLock.whenHidden"), "0");
}

TEST_F(AutoLockPolicyStorage, StorageErrorsStopLoadAndSave)
{
    failWritesOf("autoLock.onScreenLock");
    EXPECT_THROW(AutoLockPolicy{}.save(settings), DatabaseError);
    // 300 is the default five minutes in seconds. Keys written before the failing one stay;
    // whenHidden, after it, was never written.
    EXPECT_EQ(settings.get("autoLock.idleSeconds"), "300");
    EXPECT_EQ(settings.get("autoLock.onSleep"), "1");
    EXPECT_EQ(settings.get("autoLock.whenHidden"), std::nullopt);

    // With the table gone, load reports the failure instead of returning defaults.
    dropSettingsTable();
    EXPECT_THROW(AutoLockPolicy::load(settings), DatabaseError);
}

} // namespace
