#include "crypto/CharacterCount.h"

#include <gtest/gtest.h>

using namespace quillvane;

struct CountCase
{
    const char* name;
    std::string text;
    std::size_t expected;
};

class CharacterCount : public testing::TestWithParam<CountCase>
{
};

TEST_P(CharacterCount, CountsUserPerceivedCharacters)
{
    EXPECT_EQ(userPerceivedCharacterCount(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CharacterCount,
    testing::Values(CountCase{"empty", "", 0}, CountCase{"ascii", "correct horse", 13},
                    CountCase{"precomposedVietnamese", "mật khẩu", 8},
                    // e + COMBINING ACUTE ACCENT, a + COMBINING BREVE + COMBINING DOT BELOW
                    CountCase{"combiningMarks", "e\xCC\x81" "a\xCC\x86\xCC\xA3", 2},
                    CountCase{"flag", "\xF0\x9F\x87\xBB\xF0\x9F\x87\xB3", 1},
                    CountCase{"familyEmojiWithJoiners", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
                                                        "\xF0\x9F\x91\xA7",
                              1},
                    CountCase{"crlf", "a\r\nb", 3}, CountCase{"hangulJamo", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", 1},
                    CountCase{"invalidUtf8CountsPerReplacement", "a\xFF" "b", 3}),
    [](const auto& info) { return std::string(info.param.name); });
