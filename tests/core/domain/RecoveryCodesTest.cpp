/*
 * Checks RecoveryCodes, which reads recovery codes out of pasted text, writes them back, judges
 * whether text is a code list and finds an account address in it. parse() returns Code values
 * whose secret bytes the parsed() helper turns into plain strings, so each case compares against a
 * simple list of value and used flag. The table states what a code looks like, which line markers
 * mean "used", and how lines split into cells. Separate tests cover the 64-code cap, the
 * serialize/parse round trip, the looksLikeCodeList threshold and accountHint.
 */
#include "domain/RecoveryCodes.h"

#include <gtest/gtest.h>

#include <optional>

using namespace quillvane;

namespace {

// The defaulted equality lets EXPECT_EQ compare whole lists. The stream operator below writes used
// codes with the same "[x] " prefix that serialize() uses.
struct Parsed
{
    std::string value;
    bool used;
    bool operator==(const Parsed&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Parsed& p)
{
    return os << (p.used ? "[x] " : "") << p.value;
}

std::vector<Parsed> parsed(std::string_view text)
{
    std::vector<Parsed> out;
    // Copies each secret value into an ordinary string so that test expectations can be plain
    // literals.
    for (const auto& code : RecoveryCodes::parse(text))
        out.push_back({code.value.string(), code.used});
    return out;
}

struct ParseCase
{
    const char* name;
    std::string text;
    std::vector<Parsed> codes;

    friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
};

class RecoveryCodesParse : public testing::TestWithParam<ParseCase>
{
};

TEST_P(RecoveryCodesParse, ReadsPastedLists)
{
    EXPECT_EQ(parsed(GetParam().text), GetParam().codes);
}

// Most rows decode to this single code. They differ only in whether markers around it set the used
// flag.
const Parsed unused{"abcd-1234", false};
const Parsed used{"abcd-1234", true};

INSTANTIATE_TEST_SUITE_P(
    Lines, RecoveryCodesParse,
    testing::Values(
        // Markers, bullets, numbers, suffixes and strike-through.
        ParseCase{"numbered", "1. abcd-1234", {unused}},
        ParseCase{"numberedWithParenthesis", "12) abcd-1234", {unused}},
        ParseCase{"bulletThenCheckedBox", "- [x] abcd-1234", {used}},
        ParseCase{"checkedBoxThenEmptyBox", "[X][ ] abcd-1234", {used}},
        ParseCase{"ballotBoxWithCheck", "\u2611 abcd-1234", {used}},
        ParseCase{"heavyCheckMark", "\u2714abcd-1234", {used}},
        ParseCase{"emptyBallotBox", "\u2610 abcd-1234", {unused}},
        ParseCase{"bulletPoint", "\u2022 abcd-1234", {unused}},
        ParseCase{"usedSuffixAnyCase", "abcd-1234 (USED)", {used}},
        ParseCase{"vietnameseUsedSuffix", "abcd-1234 (\u0110\u00c3 D\u00d9NG)", {used}},
        ParseCase{"vietnameseUsedSuffixDecomposed", "abcd-1234 (\u0111a\u0303 du\u0300ng)", {used}},
        ParseCase{"struckThrough", "~~abcd-1234~~", {used}},
        ParseCase{"surroundingWhitespace", " \t\u00a0abcd-1234\u3000", {unused}},
        ParseCase{"spacesCollapsed", "abcd   1234 ef56", {{"abcd 1234 ef56", false}}},
        // The check mark with an emoji variation selector is another character.
        ParseCase{"checkMarkWithVariationSelector", "\u2611\ufe0f abcd-1234", {}},
        ParseCase{"threeDigitNumber", "123. abcd-1234", {}},
        ParseCase{"numberWithoutSpace", "1.abcd-1234", {}},
        ParseCase{"numberThenTab", "1.\tabcd-1234", {}},
        // What counts as a code.
        ParseCase{"hexGroups", "8d3f-91ab", {{"8d3f-91ab", false}}},
        ParseCase{"digitsOnly", "12345678", {{"12345678", false}}},
        ParseCase{"sixDigits", "123456", {{"123456", false}}},
        ParseCase{"lettersWithHyphen", "ABCD-EFGH", {{"ABCD-EFGH", false}}},
        ParseCase{"spaceSeparatedGroups", "abcd 1234 ef56", {{"abcd 1234 ef56", false}}},
        ParseCase{"sixGroups", "ab1-ab2-ab3-ab4-ab5-ab6", {{"ab1-ab2-ab3-ab4-ab5-ab6", false}}},
        ParseCase{"twoGroupsOf32", std::string(32, 'a') + "-" + std::string(32, '1'),
                  {{std::string(32, 'a') + "-" + std::string(32, '1'), false}}},
        ParseCase{"lettersOnly", "abcdefgh", {}},
        ParseCase{"shortGroups", "ab-cd", {}},
        ParseCase{"unequalGroups", "abcd-123", {}},
        ParseCase{"tooShort", "12345", {}},
        ParseCase{"leadingHyphen", "-abcd-1234", {}},
        ParseCase{"sevenGroups", "ab1-ab2-ab3-ab4-ab5-ab6-ab7", {}},
        ParseCase{"groupOf33", std::string(33, '1'), {}},
        ParseCase{"nonAsciiDigit", "\u0661\u0662\u0663\u0664\u0665\u0666", {}},
        // Cells and lines.
        ParseCase{"tabSeparatedCells", "abcd-1234\tefgh-5678", {unused, {"efgh-5678", false}}},
        ParseCase{"fourSpaceSeparatedCells", "abcd-1234    efgh-5678", {unused, {"efgh-5678", false}}},
        ParseCase{"cellWithMarker", "[x] abcd-1234  efgh-5678", {used, {"efgh-5678", false}}},
        ParseCase{"cellThatIsNoCode", "abcd-1234  hello", {}},
        ParseCase{"doubleSpaceInsideOneCode", "abcd  1234", {{"abcd 1234", false}}},
        ParseCase{"laterDuplicateDropped", "abcd-1234\n[x] abcd-1234", {unused}},
        ParseCase{"crlfAndOtherBreaks", "abcd-1234\r\nefgh-5678\u2028ijkl-9012\u0085mnop-3456",
                  {unused, {"efgh-5678", false}, {"ijkl-9012", false}, {"mnop-3456", false}}},
        ParseCase{"titleAndCommentsIgnored", "GitHub recovery codes\n# keep safe\n\nabcd-1234", {unused}},
        ParseCase{"byteOrderMarkBeforeFirstCode", "\xEF\xBB\xBF" "abcd-1234\nefgh-5678", {unused, {"efgh-5678", false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecoveryCodes, StopsAtSixtyFourCodes)
{
    // 100 lines "code-1000" to "code-1099"; each is two four-character groups, so all are valid
    // codes.
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "code-" + std::to_string(1000 + i) + "\n";
    const auto codes = parsed(text);
    // Only the first maxCount codes are kept, so the list ends at code-1063, the 64th.
    ASSERT_EQ(codes.size(), RecoveryCodes::maxCount);
    EXPECT_EQ(codes.front().value, "code-1000");
    EXPECT_EQ(codes.back().value, "code-1063");
}

TEST(RecoveryCodes, SerializeMarksUsedCodesAndParsesBack)
{
    std::vector<RecoveryCodes::Code> codes;
    codes.push_back({SecretBytes::fromText("abcd-1234"), false});
    codes.push_back({SecretBytes::fromText("efgh 5678"), true});
    codes.push_back({SecretBytes::fromText("12345678"), false});
    const SecretBytes text = RecoveryCodes::serialize(codes);
    // Lines are joined with "\n" with no trailing newline, and used codes get the "[x] " prefix,
    // which parse reads back as used.
    EXPECT_EQ(text.string(), "abcd-1234\n[x] efgh 5678\n12345678");
    EXPECT_EQ(RecoveryCodes::parse(text), codes);
    // An empty list serializes to empty bytes rather than to a lone newline.
    EXPECT_TRUE(RecoveryCodes::serialize({}).isEmpty());
}

TEST(RecoveryCodes, LooksLikeCodeListNeedsFourCodesMakingUpHalfTheLines)
{
    const std::string four = "abcd-1234\nefgh-5678\nijkl-9012\nmnop-3456";
    struct Row
    {
        const char* name;
        std::string text;
        bool expected;
    };
    // Four codes with two other lines pass, and so do four codes with four other lines, exactly
    // half. Four codes against seven lines of prose fail, as do three codes alone.
    const std::vector<Row> rows{
        {"threeCodes", "abcd-1234\nefgh-5678\nijkl-9012", false},
        {"fourCodesTitleAndComment", "My backup codes\n# printed 2024\n" + four, true},
        {"fourCodesAmongProse", four + "\nThese are\nsome lines\nof prose\nthat say\nnothing\nmuch", false},
        {"fourCodesAndFourOtherLines", four + "\none\ntwo\nthree\nfour", true},
        {"empty", "", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(RecoveryCodes::looksLikeCodeList(row.text), row.expected) << row.name;
}

TEST(RecoveryCodes, AccountHintFindsTheFirstAddress)
{
    struct Row
    {
        const char* name;
        std::string text;
        std::optional<std::string> hint;
    };
    const std::vector<Row> rows{
        {"headingInParentheses", "Recovery codes for GitHub (jane.doe@example.com):\nabcd-1234", "jane.doe@example.com"},
        {"trailingDot", "Account: jane@example.com.", "jane@example.com"},
        {"quotedAndAngled", "for 'x' <ops@corp.example>", "ops@corp.example"},
        {"startsWithAt", "@handle.name", std::nullopt},
        {"noDotAfterAt", "user@localhost", std::nullopt},
        {"firstQualifyingWins", "@skip a@b c@d.org e@f.net", "c@d.org"},
        {"unicodeSpaceSeparates", "codes\u3000jo@example.vn\u2028", "jo@example.vn"},
        {"none", "abcd-1234", std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(RecoveryCodes::accountHint(row.text), row.hint) << row.name;
}

} // namespace
