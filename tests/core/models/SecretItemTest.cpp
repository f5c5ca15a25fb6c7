#include "models/SecretItem.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace quillvane;

class SecretItemRecoveryCodes : public testing::Test
{
protected:
    void SetUp() override
    {
        // Dates in the used-codes record are local; pin the zone.
        setenv("TZ", "Asia/Ho_Chi_Minh", 1);
        tzset();
    }
};

TEST_F(SecretItemRecoveryCodes, CountReadsStrictIntegers)
{
    SecretItem item;
    EXPECT_EQ(item.recoveryCodeCount(), 0);
    for (const auto& [text, expected] : std::vector<std::pair<std::string, std::int64_t>>{
             {"10", 10}, {"+7", 7}, {"-2", -2}, {"", 0}, {" 5", 0}, {"5x", 0}, {"99999999999999999999", 0}, {"+-5", 0}, {"-", 0}, {"+", 0}, {"5 ", 0}}) {
        item.metadata["codeCount"] = text;
        EXPECT_EQ(item.recoveryCodeCount(), expected) << text;
    }
    item.setRecoveryCodeCount(12);
    EXPECT_EQ(item.metadata.at("codeCount"), "12");
}

TEST_F(SecretItemRecoveryCodes, UsedCodesKeepOnlyWellFormedEntries)
{
    SecretItem item;
    item.metadata["usedCodes"] = "3:March 5 2024,x:2024-03-05,5:2024-03-06";
    const auto used = item.usedRecoveryCodes();
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(formatLocalDate(used.at(5)), "2024-03-06");

    item.setRecoveryCodeCount(4);
    EXPECT_EQ(item.remainingRecoveryCodes(), 4);
    item.setRecoveryCodeCount(5);
    EXPECT_EQ(item.remainingRecoveryCodes(), 4);
}

TEST_F(SecretItemRecoveryCodes, UsedCodesWriteSortedAndEmptyRemovesTheKey)
{
    SecretItem item;
    const Timestamp day = *parseLocalDate("2024-03-05");
    item.setUsedRecoveryCodes({{7, day}, {2, day}});
    EXPECT_EQ(item.metadata.at("usedCodes"), "2:2024-03-05,7:2024-03-05");
    EXPECT_EQ(item.usedRecoveryCodes().size(), 2u);
    item.setUsedRecoveryCodes({});
    EXPECT_FALSE(item.metadata.contains("usedCodes"));
}

// Dates far from today read as themselves, not wrapped around.
TEST_F(SecretItemRecoveryCodes, UsedCodesReadAndWriteFarDates)
{
    for (const char* date : {"0001-01-01", "1600-02-29", "1677-09-21", "2262-04-12", "2263-01-01", "2999-01-01",
                             "9999-12-31"}) {
        SecretItem item;
        item.metadata["usedCodes"] = std::string("2:") + date;
        const auto used = item.usedRecoveryCodes();
        ASSERT_EQ(used.size(), 1u) << date;
        EXPECT_EQ(formatLocalDate(used.at(2)), date);
        item.setUsedRecoveryCodes(used);
        EXPECT_EQ(item.metadata.at("usedCodes"), std::string("2:") + date);
    }
}
