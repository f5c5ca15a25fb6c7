/*
 * Tests TextFolder against a reference fold built from ICU. The reference case-folds without
 * locale, decomposes to NFD, drops nonspacing marks, maps đ to d and replaces invalid UTF-8 with
 * U+FFFD. Table cases pin down the fold and search results, including buffer reuse through
 * appendFolded. A sweep of code points in several contexts and a seeded random mix of unusual
 * pieces then compare fold and foldedContains with the reference. A last test checks what
 * unicode::trimWhitespace removes from the ends of a string.
 */
#include "data/TextFolder.h"
#include "models/UnicodeText.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <random>

using namespace quillvane;

namespace {

// The folding rule applied by ICU to the whole text at once, with no
// shortcut: what the folder's ASCII and per-code-point paths must equal.
std::string referenceFold(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    // Sizes all three buffers with a generous bound on each input byte, leaving room for the
    // growth that case folding and decomposition can cause.
    const std::size_t room = text.size() * 16 + 16;
    std::vector<UChar> utf16(room), folded(room), decomposed(room);
    std::int32_t length = 0;
    // Invalid UTF-8 sequences become U+FFFD instead of causing the conversion to fail.
    u_strFromUTF8WithSub(utf16.data(), std::int32_t(room), &length, text.data(), std::int32_t(text.size()), 0xFFFD,
        nullptr, &status);
    // Default full case folding applies no Turkish rule, so İ folds to i followed by a combining
    // dot, which is later dropped.
    const std::int32_t foldedLength
        = u_strFoldCase(folded.data(), std::int32_t(room), utf16.data(), length, U_FOLD_CASE_DEFAULT, &status);
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    const std::int32_t decomposedLength
        = unorm2_normalize(nfd, folded.data(), foldedLength, decomposed.data(), std::int32_t(room), &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    std::string out;
    for (std::int32_t i = 0; i < decomposedLength;) {
        UChar32 c;
        U16_NEXT(decomposed.data(), i, decomposedLength, c);
        // Only nonspacing marks are dropped. Marks of other categories stay in the output in their
        // NFD order.
        if (u_charType(c) == U_NON_SPACING_MARK)
            continue;
        // Capital Đ has already folded to U+0111, so this single check turns both forms into ASCII
        // d. Other stroked letters such as ł are kept.
        if (c == 0x0111)
            c = 'd';
        char bytes[U8_MAX_LENGTH];
        std::int32_t n = 0;
        // The buffer holds U8_MAX_LENGTH bytes, enough for any one code point, so the unchecked
        // append cannot overflow.
        U8_APPEND_UNSAFE(bytes, n, c);
        out.append(bytes, std::size_t(n));
    }
    return out;
}

// Encodes one code point as UTF-8. The sweep below covers U+0080 to U+2FFF, which contains no
// surrogates.
std::string utf8(char32_t c)
{
    char bytes[U8_MAX_LENGTH];
    std::int32_t n = 0;
    U8_APPEND_UNSAFE(bytes, n, UChar32(c));
    return std::string(bytes, std::size_t(n));
}

struct FoldCase
{
    std::string name;
    std::string text;
    std::string folded;
};

void PrintTo(const FoldCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextFolderFold : public ::testing::TestWithParam<FoldCase>
{
};

} // namespace

TEST_P(TextFolderFold, FoldsCaseAndMarks)
{
    TextFolder folder;
    EXPECT_EQ(folder.fold(GetParam().text), GetParam().folded);
    // Appending after earlier, longer text reuses the buffers correctly.
    std::string out = "x";
    folder.appendFolded(out, "Ünïcödé and more text first");
    out.clear();
    folder.appendFolded(out, GetParam().text);
    EXPECT_EQ(out, GetParam().folded);
}

// Both Greek sigmas fold to σ, the Kelvin sign folds to k, and ß expands to "ss". The lone 0xFF
// byte comes out as the three-byte UTF-8 form of U+FFFD.
INSTANTIATE_TEST_SUITE_P(Texts, TextFolderFold,
    ::testing::Values(FoldCase{"asciiLowercased", "Stripe API-Key_2", "stripe api-key_2"},
        FoldCase{"vietnameseWithStroke", "Đông Á", "dong a"}, FoldCase{"smallStroke", "đường", "duong"},
        FoldCase{"stackedMarks", "Mật Khẩu", "mat khau"}, FoldCase{"decomposedInput", "Me\u0301xico", "mexico"},
        FoldCase{"fullCaseFolding", "Straße", "strasse"}, FoldCase{"greekFinalSigma", "ΟΔΟΣ", "οδοσ"},
        FoldCase{"kelvinSign", "\u212Aelvin", "kelvin"}, FoldCase{"noLocaleDottedI", "İstanbul", "istanbul"},
        FoldCase{"otherStrokesStay", "Łódź", "łodz"}, FoldCase{"lineBreaksKept", "A\nB", "a\nb"},
        FoldCase{"invalidUtf8Replaced",
            std::string("a\xff"
                        "B"),
            "a\xef\xbf\xbd"
            "b"},
        FoldCase{"empty", "", ""}),
    [](const auto& info) { return info.param.name; });

// The needle must already be in folded form. Each case states whether searching the folded text
// finds it.
struct ContainsCase
{
    std::string name;
    std::string text;
    std::string needle; // folded
    bool contained;
};

void PrintTo(const ContainsCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextFolderContains : public ::testing::TestWithParam<ContainsCase>
{
};

TEST_P(TextFolderContains, AgreesWithSearchingTheFoldedText)
{
    const ContainsCase& c = GetParam();
    TextFolder folder;
    EXPECT_EQ(folder.foldedContains(c.text, c.needle), c.contained);
    // Checking fold plus find as well keeps each expectation consistent with the fold itself.
    EXPECT_EQ(folder.fold(c.text).find(c.needle) != std::string::npos, c.contained);
}

// In the decomposed-accent cases the combining mark disappears, so "e x" matches across it. The
// 0xFF byte becomes U+FFFD, which sits between a and b, so "ab" misses while "b" and U+FFFD alone
// are found. Folding never turns l into ł, so "łodz" misses in "lodz".
INSTANTIATE_TEST_SUITE_P(Texts, TextFolderContains,
    ::testing::Values(ContainsCase{"rawAsciiIgnoringCase", "Stripe API", "pe a", true},
        ContainsCase{"asciiMiss", "Stripe API", "key", false},
        ContainsCase{"precomposedAccent", "Café", "cafe", true},
        ContainsCase{"decomposedAccentInsideTheHit", "Cafe\u0301 x", "e x", true},
        ContainsCase{"decomposedAccentBesideTheHit", "Cafe\u0301", "cafe", true},
        ContainsCase{"capitalDWithStroke", "ĐÔNG Á", "dong a", true},
        ContainsCase{"sharpSFoldsToTwoLetters", "STRAßE", "strasse", true},
        ContainsCase{"kelvinSignFoldsToAsciiK", "\u212AEY", "key", true},
        ContainsCase{"dottedCapitalI", "İstanbul", "istanbul", true},
        ContainsCase{"nonAsciiNeedle", "ŁÓDŹ", "łodz", true},
        ContainsCase{"nonAsciiNeedleInAsciiText", "lodz", "łodz", false},
        ContainsCase{"asciiNeedleMissingInNonAsciiText", "Mật khẩu", "key", false},
        ContainsCase{"invalidByteSplitsTheHit",
            std::string("a\xff"
                        "b"),
            "ab", false},
        ContainsCase{"invalidByteBesideTheHit",
            std::string("a\xff"
                        "b"),
            "b", true},
        ContainsCase{"invalidByteIsReplaced",
            std::string("a\xff"
                        "b"),
            "\uFFFD", true},
        ContainsCase{"needleLongerThanText", "ab", "abc", false}, ContainsCase{"emptyNeedle", "", "", true},
        ContainsCase{"lineFeedInNeedle", "A\nB", "a\nb", true}),
    [](const auto& info) { return info.param.name; });

// Every code point the folder caches, and beyond, alone and between
// letters and marks that decomposition reorders around it.
TEST(TextFolderCodePoints, FoldAsIcuFoldsTheWholeText)
{
    // Each code point is tested alone, between ASCII letters, after a decomposed é with marks
    // following it, doubled before marks, and after a composite musical symbol.
    TextFolder folder;
    for (char32_t c = 0x80; c < 0x3000; ++c) {
        const std::string piece = utf8(c);
        for (const std::string& text : {piece, "X" + piece + "y", "e\u0301" + piece + "\u0315\u0300",
                 piece + piece + "\u1B44\u0301", "\U0001D165" + piece + "\u1B44"}) {
            ASSERT_EQ(folder.fold(text), referenceFold(text)) << "U+" << std::hex << std::uint32_t(c);
        }
    }
}

// Random texts from pieces that fold in unusual ways: expanding,
// decomposing, surviving marks that reorder, invalid bytes. Needles are
// every short byte run of folded texts, so they hit and miss anywhere.
TEST(TextFolderMixedTexts, FoldAndContainAsIcuFoldsTheWholeText)
{
    const std::vector<std::string> pieces{"a", "E", "k", "ss", "ß", "\u212A", "é", "e\u0301", "\u0301", "\u0315",
        "\u0345", "Đ", "đ", "Σ", "ς", "İ", "ﬃ", "\u1B44", "\U0001D165", "\u302E", "한", "Ω", "\u212B", "Ǆ", "ấ",
        "\xff", "\xe1\x80", "\n", " ", "-"};
    // The fixed seed makes every run generate the same texts, so failures can be reproduced.
    std::mt19937 random(20240305);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> count(1, 6);
    TextFolder folder;
    // Needles also come from the previous round's folded text, which is unrelated to the current
    // text, so many of them miss. The first round uses "ss".
    std::string previousFolded = "ss";
    for (int round = 0; round < 1500; ++round) {
        std::string text;
        for (int n = count(random); n > 0; --n)
            text += pieces[pick(random)];
        const std::string folded = referenceFold(text);
        ASSERT_EQ(folder.fold(text), folded) << ::testing::PrintToString(text);
        // Needles of 1 to 4 bytes start at every offset, so some cut through multibyte sequences
        // and should only match where the folded bytes really match.
        for (const std::string* source : {&folded, static_cast<const std::string*>(&previousFolded)})
            for (std::size_t at = 0; at < source->size(); ++at)
                for (std::size_t length = 1; length <= 4 && at + length <= source->size(); ++length) {
                    const std::string needle = source->substr(at, length);
                    ASSERT_EQ(folder.foldedContains(text, needle), folded.find(needle) != std::string::npos)
                        << ::testing::PrintToString(text) << " / " << ::testing::PrintToString(needle);
                }
        previousFolded = folded;
    }
}

TEST(TextFolderTrim, RemovesSpaceSeparatorsAndTabsOnly)
{
    // Tabs and space separators such as NBSP, U+3000 and U+2003 are trimmed from both ends. Line
    // feeds are not trimmed, so " \n " keeps its "\n", and inner spaces stay.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"  api  ", "api"},
        {"\tapi\t", "api"},
        {"\u00a0\u3000api\u2003", "api"},
        {"a b", "a b"},
        {"\napi\n", "\napi\n"},
        {" \n ", "\n"},
        {" \t\u3000 ", ""},
        {"", ""},
    };
    for (const auto& [text, trimmed] : cases)
        EXPECT_EQ(unicode::trimWhitespace(text), trimmed) << "[" << text << "]";
}
