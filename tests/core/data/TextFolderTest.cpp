#include "data/TextFolder.h"

#include <gtest/gtest.h>

using namespace quillvane;

namespace {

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

TEST(TextFolderTrim, RemovesSpaceSeparatorsAndTabsOnly)
{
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
        EXPECT_EQ(trimSpacesAndTabs(text), trimmed) << "[" << text << "]";
}
