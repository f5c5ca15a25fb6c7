#include "models/Timestamp.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quillvane;
using namespace std::chrono;

TEST(Timestamp, DatabaseFormRoundTripsWithMilliseconds)
{
    const Timestamp t = sys_days{2024y / March / 5} + 14h + 7min + 9s + 250ms;
    EXPECT_EQ(formatDatabaseTimestamp(t), "2024-03-05 14:07:09.250");
    EXPECT_EQ(parseDatabaseTimestamp("2024-03-05 14:07:09.250"), t);
}

TEST(Timestamp, DatabaseReaderAcceptsTheShorterForms)
{
    const Timestamp day = sys_days{2024y / March / 5};
    EXPECT_EQ(parseDatabaseTimestamp("2024-03-05 14:07:09"), day + 14h + 7min + 9s);
    EXPECT_EQ(parseDatabaseTimestamp("2024-03-05 14:07"), day + 14h + 7min);
    EXPECT_EQ(parseDatabaseTimestamp("2024-03-05"), day);
    for (const char* bad : {"", "2024-3-5", "2024-03-05T14:07:09", "2024-02-30", "2024-03-05 24:00",
                            "2024-03-05 14:07:09.2", "2024-03-05 14:07:09.2500"})
        EXPECT_FALSE(parseDatabaseTimestamp(bad).has_value()) << bad;
}

TEST(Timestamp, OneMillisecondApartOrdersAsText)
{
    const Timestamp t = sys_days{2024y / December / 31} + 23h + 59min + 59s + 999ms;
    EXPECT_LT(formatDatabaseTimestamp(t), formatDatabaseTimestamp(t + 1ms));
}

TEST(Timestamp, Iso8601UsesWholeSecondsAndRefusesFractions)
{
    const Timestamp t = sys_days{2024y / March / 5} + 14h + 7min + 9s + 999ms;
    EXPECT_EQ(formatIso8601Seconds(t), "2024-03-05T14:07:09Z");
    EXPECT_EQ(parseIso8601Seconds("2024-03-05T14:07:09Z"), t - 999ms);
    EXPECT_FALSE(parseIso8601Seconds("2024-03-05T14:07:09.5Z").has_value());
    EXPECT_FALSE(parseIso8601Seconds("2024-03-05T14:07:09").has_value());
}

TEST(Timestamp, SecondsSince1970RefuseWhatNoStoredTimeCanBe)
{
    EXPECT_EQ(fromSecondsSince1970(1'700'000'000.25), Timestamp{1'700'000'000'250ms});
    EXPECT_EQ(fromSecondsSince1970(-62135596800.0), Timestamp{sys_days{year{1} / January / 1}});
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300, 253402300800.0})
        EXPECT_FALSE(fromSecondsSince1970(bad).has_value()) << bad;
}
