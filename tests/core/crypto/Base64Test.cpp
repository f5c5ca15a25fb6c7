#include "crypto/Base64.h"
#include "core/crypto/Hex.h"

#include <gtest/gtest.h>

using namespace quillvane;
using quillvane::test::bytesOf;

TEST(Base64, EncodesAndDecodesTheRfc4648Examples)
{
    for (const auto& [plain, encoded] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "+/8="}}) {
        EXPECT_EQ(base64Encode(bytesOf(plain)), encoded);
        const auto decoded = base64Decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
}

TEST(Base64, RefusesAnythingButThePaddedStandardForm)
{
    for (const char* bad : {"Zg", "Zg=", "Z===", "====", "Zg==Zg==", "Zm=v", " Zg==", "Zg==\n", "Zm9v\nYmFy", "-_8=",
                            "Zm9v*mFy"})
        EXPECT_FALSE(base64Decode(bad).has_value()) << bad;
}
