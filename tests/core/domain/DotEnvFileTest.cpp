/*
 * Tests the dotenv reader and writer. Table-driven parse cases cover comments, quoting, escapes,
 * Unicode keys and line breaks. Serialize cases fix the exact text chosen for each value, and a
 * seeded random round trip checks that parsing serialized entries returns them unchanged. Entries
 * are compared as key/value string pairs through two helpers because the library holds values as
 * SecretBytes. The parse cases show entries kept in file order with duplicates, and lines dropped
 * when the key is invalid or there is no equals sign.
 */
#include "domain/DotEnvFile.h"

#include <gtest/gtest.h>

#include <random>

using namespace quillvane;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Converts parsed entries to plain strings so gtest can compare and print them, keeping order and
// duplicates.
Pairs pairs(const std::vector<DotEnvFile::Entry>& entries)
{
    Pairs out;
    for (const auto& e : entries)
        out.emplace_back(e.key, e.value.string());
    return out;
}

// Builds library entries from string pairs, turning each value into SecretBytes with fromText.
std::vector<DotEnvFile::Entry> entries(const Pairs& pairs)
{
    std::vector<DotEnvFile::Entry> out;
    for (const auto& [k, v] : pairs)
        out.push_back({k, SecretBytes::fromText(v)});
    return out;
}

struct ParseCase
{
    const char* name;
    std::string text;
    Pairs expected;

    // Prints only the case name in test output instead of the whole struct.
    friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
};

class DotEnvFileParse : public testing::TestWithParam<ParseCase>
{
};

// Each case parses its whole text and compares all entries in order; an empty expected list means
// no line produced an entry.
TEST_P(DotEnvFileParse, ReadsEntries)
{
    EXPECT_EQ(pairs(DotEnvFile::parse(GetParam().text)), GetParam().expected);
}

// Unquoted values are trimmed and end at whitespace followed by '#', but a '#' with no space
// before it stays. Double-quoted values read escapes, keep unknown or incomplete ones literally
// and may span lines; an unterminated one takes the rest of the text. Quoted values end at the
// last matching quote, so 'it's' keeps its inner quote. A single quote that never closes stays in
// the value. U+2028, U+0085 and a lone CR break lines like LF, and export is stripped only when a
// space follows it.
INSTANTIATE_TEST_SUITE_P(
    Texts, DotEnvFileParse,
    testing::Values(
        ParseCase{"exportWithExtraSpacesAndComment", "export  API_KEY = abc #comment", {{"API_KEY", "abc"}}},
        ParseCase{"quotedValueOverThreeLines", "KEY=\"first\n  second\nthird\" # note\nNEXT=1",
                  {{"KEY", "first\n  second\nthird"}, {"NEXT", "1"}}},
        ParseCase{"linesInsideQuotesAreNotEntries", "A=\"x\nB=2\n\"", {{"A", "x\nB=2\n"}}},
        ParseCase{"unterminatedQuoteTakesTheRest", "A=\"abc\nB=1", {{"A", "abc\nB=1"}}},
        ParseCase{"escapedQuoteDoesNotClose", "A=\"a\\\"\nb\"", {{"A", "a\"\nb"}}},
        ParseCase{"escapes", "A=\"say \\\"hi\\\"\\nbye\\t\"", {{"A", "say \"hi\"\nbye\t"}}},
        ParseCase{"moreEscapes", "A=\"\\\\n\\r\\v\\f\\u2028\\u00e9\\x\\u12\\\"", {{"A", "\\n\r\v\f\u2028\u00e9\\x\\u12\\"}}},
        ParseCase{"byteOrderMarkSkipped", "\xEF\xBB\xBF" "A=1\nB=2", {{"A", "1"}, {"B", "2"}}},
        ParseCase{"commentAfterSingleQuotes", "A='x' # note\nB='it's' # n", {{"A", "x"}, {"B", "it's"}}},
        ParseCase{"commentAfterDoubleQuotes", "A=\"a\" # say \"b\"\nB=\"c\"#d", {{"A", "a"}, {"B", "c"}}},
        ParseCase{"textAfterClosingQuoteKeepsLastQuoteRule", "A=\"a\"b\"c\"", {{"A", "a\"b\"c"}}},
        ParseCase{"singleQuoteNeverClosed", "A='x # y", {{"A", "'x"}}},
        ParseCase{"hashInsideUrlKept", "URL=https://example.com/#frag", {{"URL", "https://example.com/#frag"}}},
        ParseCase{"singleQuotedKeepsEverything", "S='a #b \\n'", {{"S", "a #b \\n"}}},
        ParseCase{"loneSingleQuote", "S='", {{"S", "'"}}},
        ParseCase{"skipsBadKeysAndLinesWithoutEquals", "1KEY=x\nNOEQUALS\nKEY-NAME=y\n=z\nOK=1", {{"OK", "1"}}},
        ParseCase{"commentsAndBlankLines", "# comment\n\n \t \n  # indented\nA=1", {{"A", "1"}}},
        ParseCase{"emptyValue", "A=\nB=\"\"", {{"A", ""}, {"B", ""}}},
        ParseCase{"duplicatesKept", "A=1\nA=2", {{"A", "1"}, {"A", "2"}}},
        ParseCase{"firstEqualsSplits", "A=b=c", {{"A", "b=c"}}},
        ParseCase{"unicodeKeyAndWhitespace", "\u00a0\u00c4PFEL_\u0661=x\u3000", {{"\u00c4PFEL_\u0661", "x"}}},
        ParseCase{"keyStartingWithOtherNumber", "\u0661KEY=x\n\u2167=y", {}},
        ParseCase{"unicodeLineSeparators", "A=1\u2028B=2\u0085C=3\rD=4", {{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}}},
        ParseCase{"crlfInsideQuotesIsOneBreak", "A=\"x\r\ny\"\r\nB=2", {{"A", "x\ny"}, {"B", "2"}}},
        ParseCase{"exportNeedsItsSpace", "export\tA=1\nexportB=2", {{"exportB", "2"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Accepted keys begin with an ASCII or other Unicode letter or an underscore; a leading digit,
// ASCII or U+0661, is refused, while U+2167 is allowed after the first character. Hyphen, space,
// dot, '=' and the invalid byte 0xFF are refused.
TEST(DotEnvFile, IsValidKey)
{
    for (const char* key : {"A", "_", "api_key_2", "\u00c4pfel", "\u0394\u03b5\u03bb\u03c4\u03b1", "a\u2167"})
        EXPECT_TRUE(DotEnvFile::isValidKey(key)) << key;
    for (const char* key : {"", "2A", "\u0661A", "A-B", "A B", "A.B", "A=", "\xff"})
        EXPECT_FALSE(DotEnvFile::isValidKey(key)) << key;
}

struct SerializeCase
{
    const char* name;
    Pairs entries;
    std::string text;

    friend void PrintTo(const SerializeCase& c, std::ostream* os) { *os << c.name; }
};

class DotEnvFileSerialize : public testing::TestWithParam<SerializeCase>
{
};

// Writes the expected text, and that text reads back as the same entries.
TEST_P(DotEnvFileSerialize, WritesAndReadsBack)
{
    const auto& c = GetParam();
    const SecretBytes text = DotEnvFile::serialize(entries(c.entries));
    EXPECT_EQ(text.string(), c.text);
    EXPECT_EQ(pairs(DotEnvFile::parse(text)), c.entries);
}

// Values are written bare unless they need quoting: leading or trailing whitespace (space, tab,
// U+00A0), a line break, a double quote, " #" or a leading single quote switches to double quotes.
// Inside quotes, backslashes and double quotes are escaped; CR, LF, U+2028, U+2029, U+0085,
// vertical tab and form feed become escapes, while tabs stay raw. A lone backslash in a bare value
// is written as is. Entries are joined by LF with no trailing newline, so no entries give empty
// text.
INSTANTIATE_TEST_SUITE_P(
    Values, DotEnvFileSerialize,
    testing::Values(
        SerializeCase{"plain", {{"A", "1"}, {"B", "two words"}}, "A=1\nB=two words"},
        SerializeCase{"empty", {{"A", ""}}, "A="},
        SerializeCase{"leadingSpace", {{"A", " x"}}, "A=\" x\""},
        SerializeCase{"trailingSpace", {{"A", "x "}}, "A=\"x \""},
        SerializeCase{"lineFeed", {{"PEM", "-----BEGIN-----\nabc\n-----END-----"}},
                      "PEM=\"-----BEGIN-----\\nabc\\n-----END-----\""},
        SerializeCase{"doubleQuote", {{"A", "say \"hi\""}}, "A=\"say \\\"hi\\\"\""},
        SerializeCase{"spaceHash", {{"A", "x #y"}}, "A=\"x #y\""},
        SerializeCase{"leadingSingleQuote", {{"A", "'q'"}}, "A=\"'q'\""},
        SerializeCase{"hashWithoutSpace", {{"URL", "https://e.com/#f"}}, "URL=https://e.com/#f"},
        SerializeCase{"lonelyBackslash", {{"A", "C:\\path"}}, "A=C:\\path"},
        SerializeCase{"unicode", {{"\u00c4", "gr\u00fc\u00df \u2603"}}, "\u00c4=gr\u00fc\u00df \u2603"},
        SerializeCase{"noEntries", {}, ""},
        SerializeCase{"backslashNInQuotedValue", {{"A", "C:\\new "}}, "A=\"C:\\\\new \""},
        SerializeCase{"crLf", {{"A", "a\r\nb"}}, "A=\"a\\r\\nb\""},
        SerializeCase{"loneCrAndLineSeparators", {{"A", "a\rb\u2028c\u0085d\u2029"}},
                      "A=\"a\\rb\\u2028c\\u0085d\\u2029\""},
        SerializeCase{"tabsAtTheEnds", {{"A", "\tx\t"}}, "A=\"\tx\t\""},
        SerializeCase{"otherSpaceAtTheEnd", {{"A", "x\u00a0"}}, "A=\"x\u00a0\""},
        SerializeCase{"verticalTabAndFormFeed", {{"A", "a\vb\fc"}}, "A=\"a\\vb\\fc\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever a value holds, writing it and reading the file back gives it
// back byte for byte.
TEST(DotEnvFile, RoundTripOfAwkwardValues)
{
    // The pieces include literal backslash-n and backslash-u text, which must come back as text
    // rather than be read as escapes.
    const std::vector<std::string> pieces{
        "\"", "'", "\\", "\\n", "\\\"", "#", " #", "=", " ", "\t", "\r", "\n", "\r\n", "\u2028", "\u2029",
        "\u0085", "\v", "\f", "\u00a0", "\u00e9", "\u6f22", "\U0001F511", "a", "Z", "0", "\\u2028", "export "};
    // The fixed seed makes a failing round reproducible, and the assertion prints the serialized
    // text.
    std::mt19937 random(20261213);
    for (int round = 0; round < 5000; ++round) {
        Pairs written;
        // Each round writes one to four entries named K0 to K3, each value being zero to seven
        // random pieces, so empty values are covered too.
        for (int e = 0, n = 1 + int(random() % 4); e < n; ++e) {
            std::string value;
            for (int p = 0, length = int(random() % 8); p < length; ++p)
                value += pieces[random() % pieces.size()];
            written.emplace_back("K" + std::to_string(e), value);
        }
        const SecretBytes text = DotEnvFile::serialize(entries(written));
        ASSERT_EQ(pairs(DotEnvFile::parse(text)), written) << text.string();
    }
}

TEST(DotEnvFile, SerializeWritesInvalidBytesAsReplacementCharacters)
{
    // A byte that is not valid UTF-8 is written as U+FFFD, encoded as EF BF BD, so such a value
    // does not read back byte for byte.
    EXPECT_EQ(DotEnvFile::serialize(entries({{"A", "x\xff"}})).string(), "A=x\xef\xbf\xbd");
}

} // namespace
