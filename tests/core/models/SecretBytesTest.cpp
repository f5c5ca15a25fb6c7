#include "models/SecretBytes.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace quillvane;

static_assert(!std::is_copy_constructible_v<SecretBytes>);
static_assert(!std::is_copy_assignable_v<SecretBytes>);
static_assert(std::is_nothrow_move_constructible_v<SecretBytes>);

TEST(SecretBytes, EmptyTextHasNoBytes)
{
    const SecretBytes empty = SecretBytes::fromText("");
    EXPECT_EQ(empty.count(), 0u);
    EXPECT_EQ(empty.string(), "");
}

TEST(SecretBytes, HoldsTheTextsUtf8Bytes)
{
    const SecretBytes s = SecretBytes::fromText("mật khẩu");
    EXPECT_EQ(s.count(), std::string("mật khẩu").size());
    EXPECT_EQ(s.string(), "mật khẩu");
    EXPECT_EQ(s.withUnsafeBytes([](auto bytes) { return bytes.size(); }), s.count());
}

TEST(SecretBytes, EqualityNeedsSameLengthAndBytes)
{
    const auto a = SecretBytes::fromText("secret");
    EXPECT_TRUE(a.isEqual(SecretBytes::fromText("secret")));
    EXPECT_FALSE(a.isEqual(SecretBytes::fromText("secret!")));
    EXPECT_FALSE(SecretBytes::fromText("secret!").isEqual(a));
    EXPECT_FALSE(a.isEqual(SecretBytes::fromText("secreT")));
}

TEST(SecretBytes, MoveLeavesTheSourceEmpty)
{
    auto a = SecretBytes::fromText("abc");
    SecretBytes b = std::move(a);
    EXPECT_EQ(a.count(), 0u); // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_EQ(b.string(), "abc");
    b = SecretBytes::fromText("xy");
    EXPECT_EQ(b.string(), "xy");
}

struct Utf8Case
{
    const char* name;
    std::string input;
    std::string expected;
};

class SanitizedUtf8 : public testing::TestWithParam<Utf8Case> {};

TEST_P(SanitizedUtf8, ReplacesInvalidSequences)
{
    EXPECT_EQ(sanitizedUtf8(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SanitizedUtf8,
    testing::Values(Utf8Case{"ascii", "abc", "abc"},
                    Utf8Case{"valid_multibyte", "\xC4\x91\xE2\x82\xAC\xF0\x9F\x94\x91", "\xC4\x91\xE2\x82\xAC\xF0\x9F\x94\x91"},
                    Utf8Case{"lone_continuation", "a\x80z", "a\xEF\xBF\xBDz"},
                    Utf8Case{"truncated_three_byte", "\xE2\x82z", "\xEF\xBF\xBDz"},
                    Utf8Case{"overlong", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                    Utf8Case{"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                    Utf8Case{"truncated_at_end", "ok\xF0\x9F\x94", "ok\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });
