/*
 * Tests PasswordGenerator: the character classes an Options value enables, the entropy estimate,
 * password generation and the uniformIndex helper. Randomness is injected as a RandomSource. It is
 * either a seeded engine for statistical checks or a Scripted list that fixes each draw and counts
 * how many were taken. Generated passwords hold only characters from the enabled classes, include
 * each enabled class and are shuffled out of class order. Their length is the larger of the
 * requested length and the number of classes.
 */
#include "domain/PasswordGenerator.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <random>

using namespace quillvane;
using Options = PasswordGenerator::Options;

namespace {

// The engine sits behind a shared_ptr, so every copy of the returned function advances the same
// engine and repeated generate calls keep getting new values.
PasswordGenerator::RandomSource seeded(std::uint64_t seed)
{
    auto engine = std::make_shared<std::mt19937_64>(seed);
    return [engine] { return (*engine)(); };
}

// Hands out the given values in order and counts what was drawn.
struct Scripted
{
    std::deque<std::uint64_t> values;
    int drawn = 0;

    // The function captures this, so the Scripted object must outlive it. drawn is incremented
    // before the empty check, so a draw that throws still counts.
    PasswordGenerator::RandomSource source()
    {
        return [this] {
            ++drawn;
            if (values.empty())
                throw std::logic_error("script exhausted");
            const std::uint64_t v = values.front();
            values.pop_front();
            return v;
        };
    }
};

// Builds Options in member order: length, the four class switches, then excludeAmbiguous; length
// defaults to 20 here.
Options only(bool lower, bool upper, bool digits, bool symbols, bool excludeAmbiguous = false, std::int64_t length = 20)
{
    return Options{length, lower, upper, digits, symbols, excludeAmbiguous};
}

TEST(PasswordGenerator, ClassesFollowTheFixedOrderAndDropAmbiguousCharacters)
{
    const auto sizes = [](const Options& o) {
        std::vector<std::size_t> s;
        for (const auto& c : o.classes())
            s.push_back(c.size());
        return s;
    };
    // Classes follow the switch order of only(). Excluding ambiguous characters shrinks the first
    // three from 26, 26 and 10 to 25, 24 and 8, and leaves the 27 symbols alone.
    EXPECT_EQ(sizes(only(true, true, true, true)), (std::vector<std::size_t>{26, 26, 10, 27}));
    EXPECT_EQ(sizes(only(true, true, true, true, true)), (std::vector<std::size_t>{25, 24, 8, 27}));
    EXPECT_EQ(sizes(only(false, false, true, true)), (std::vector<std::size_t>{10, 27}));
    EXPECT_TRUE(only(false, false, false, false).classes().empty());
    // Without ambiguous characters, the digits are exactly 2 through 9.
    EXPECT_EQ(only(false, false, true, false, true).classes(), (std::vector<std::string>{"23456789"}));
}

TEST(PasswordGenerator, NoClassGivesAnEmptyPasswordAndNoEntropy)
{
    const Options none = only(false, false, false, false);
    // No enabled class gives an empty password rather than an error.
    EXPECT_TRUE(PasswordGenerator::generate(none).isEmpty());
    EXPECT_EQ(PasswordGenerator::entropyBits(none), 0.0);
}

TEST(PasswordGenerator, EntropyUsesTheRequestedLength)
{
    // 129.5 matches 20 × log2(89), where 89 = 26 + 26 + 10 + 27.
    EXPECT_NEAR(PasswordGenerator::entropyBits(Options{}), 129.5, 0.05);
    // Eight unambiguous digits give 3 bits each, so ten of them give exactly 30.
    EXPECT_NEAR(PasswordGenerator::entropyBits(only(false, false, true, false, true, 10)), 30.0, 1e-9);
    // Length 2 with four classes still reports 2 × log2(89).
    EXPECT_NEAR(PasswordGenerator::entropyBits(only(true, true, true, true, false, 2)), 2 * std::log2(89.0), 1e-9);
}

TEST(PasswordGenerator, DefaultSourceGivesTheRequestedLength)
{
    const SecretBytes password = PasswordGenerator::generate(Options{});
    // The overload without a source uses the generator's own randomness, so only the length is
    // checked.
    EXPECT_EQ(password.count(), 20u);
}

TEST(PasswordGenerator, ShortLengthStillYieldsOneCharacterPerClass)
{
    const auto random = seeded(7);
    // Length 2 with four classes still yields four characters, one from each class, because the
    // per-class guarantee outweighs the requested length.
    const std::string password = PasswordGenerator::generate(only(true, true, true, true, false, 2), random).string();
    ASSERT_EQ(password.size(), 4u);
    for (const std::string_view cls : {PasswordGenerator::lowercaseCharacters, PasswordGenerator::uppercaseCharacters,
                                       PasswordGenerator::digitCharacters, PasswordGenerator::symbolCharacters})
        EXPECT_EQ(std::count_if(password.begin(), password.end(),
                                [&](char c) { return cls.find(c) != std::string_view::npos; }),
                  1)
            << cls;
}

struct GuaranteeCase
{
    const char* name;
    Options options;

    friend void PrintTo(const GuaranteeCase& c, std::ostream* os) { *os << c.name; }
};

class PasswordGeneratorGuarantees : public testing::TestWithParam<GuaranteeCase>
{
};

// Over many seeded runs: the exact length, only pool characters, and at
// least one character of every enabled class.
TEST_P(PasswordGeneratorGuarantees, HoldOverManyRuns)
{
    const Options& options = GetParam().options;
    // The pool is all enabled classes joined, so a character outside it means a wrong pick.
    const auto classes = options.classes();
    std::string pool;
    for (const auto& c : classes)
        pool += c;
    const auto random = seeded(2024);
    // One seeded source serves all 3000 runs, so each run sees different draws.
    for (int run = 0; run < 3000; ++run) {
        const std::string password = PasswordGenerator::generate(options, random).string();
        // Expected length is the larger of the requested length and the class count.
        ASSERT_EQ(password.size(), static_cast<std::size_t>(std::max<std::int64_t>(options.length, classes.size())));
        for (const char c : password)
            ASSERT_NE(pool.find(c), std::string::npos) << password;
        for (const auto& cls : classes)
            ASSERT_NE(password.find_first_of(cls), std::string::npos) << password << " lacks " << cls;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, PasswordGeneratorGuarantees,
    testing::Values(GuaranteeCase{"allClassesLength8", only(true, true, true, true, false, 8)},
                    GuaranteeCase{"allClassesNoAmbiguous", only(true, true, true, true, true, 8)},
                    GuaranteeCase{"digitsNoAmbiguous", only(false, false, true, false, true, 12)},
                    GuaranteeCase{"upperAndSymbolsLength64", only(false, true, false, true, false, 64)}),
    [](const auto& info) { return std::string(info.param.name); });

// The guaranteed characters must not stay in class order: after the
// shuffle each position holds the lowercase letter about a quarter of the time.
TEST(PasswordGenerator, ShuffleSpreadsTheGuaranteedCharacters)
{
    const auto random = seeded(99);
    // Counts how often the lowercase letter lands at each position. With four classes and length 4
    // each password has exactly one, so find_first_of never returns npos.
    std::array<int, 4> lowercaseAt{};
    constexpr int runs = 8000;
    for (int run = 0; run < runs; ++run) {
        const std::string p = PasswordGenerator::generate(only(true, true, true, true, false, 4), random).string();
        ++lowercaseAt[p.find_first_of(PasswordGenerator::lowercaseCharacters)];
    }
    for (const int count : lowercaseAt)
        EXPECT_NEAR(count, runs / 4, runs / 20);
}

TEST(PasswordGeneratorUniformIndex, RedrawsWhileTheLowHalfIsBelowTheThreshold)
{
    // uniformIndex multiplies a draw by n as a 128-bit product, takes the high 64 bits as the
    // index and redraws while the low 64 bits are below 2^64 mod n, which keeps every index
    // equally likely.
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    struct Row
    {
        const char* name;
        std::uint64_t n;
        std::deque<std::uint64_t> draws;
        std::uint64_t index;
        int drawn;
    };
    // n = 2^63 + 1: the threshold is 2^63 − 1. 2 × n has low half 2 (redrawn),
    // 3 × n = 2^64 + 2^63 + 3 has high half 1 and low half 2^63 + 3 (kept).
    const std::uint64_t half = (std::uint64_t{1} << 63) + 1;
    // For n = 10, drawing max gives 10 × (2^64 − 1) = 9 × 2^64 + (2^64 − 10): index 9, with a low
    // half far above 6. Drawing max / 2 = 2^63 − 1 gives 4 × 2^64 + (2^64 − 10): index 4.
    const std::vector<Row> rows{
        {"largeNKept", half, {1}, 0, 1},
        {"largeNRejectedThenKept", half, {2, 3}, 1, 2},
        // n = 10: threshold 2^64 mod 10 = 6; 0 gives low half 0 (redrawn).
        {"zeroRejected", 10, {0, max}, 9, 2},
        {"smallNKept", 10, {max / 2}, 4, 1},
        // Powers of two never redraw.
        {"powerOfTwo", 8, {0}, 0, 1},
        {"single", 1, {12345}, 0, 1},
    };
    for (const Row& row : rows) {
        // A fresh script per row makes drawn count only that row's draws.
        Scripted script{row.draws};
        EXPECT_EQ(PasswordGenerator::uniformIndex(row.n, script.source()), row.index) << row.name;
        EXPECT_EQ(script.drawn, row.drawn) << row.name;
    }
    // n = 0 has no valid index and throws invalid_argument.
    EXPECT_THROW(PasswordGenerator::uniformIndex(0, seeded(1)), std::invalid_argument);
}

TEST(PasswordGeneratorUniformIndex, IsEvenOverSeededDraws)
{
    const auto random = seeded(5);
    // 27 buckets, the size of the symbol class, each expected 4000 times within 300.
    std::array<int, 27> counts{};
    constexpr int draws = 27 * 4000;
    for (int i = 0; i < draws; ++i)
        ++counts[PasswordGenerator::uniformIndex(27, random)];
    for (const int count : counts)
        EXPECT_NEAR(count, 4000, 300);
}

TEST(PasswordGenerator, ConsumesOneScriptedDrawPerChoice)
{
    // Digits only, length 1: one pick from the class, nothing to shuffle.
    Scripted script{{std::numeric_limits<std::uint64_t>::max()}};
    // The single draw max gives index 9, the high half of 10 × (2^64 − 1), which is the character
    // '9'.
    EXPECT_EQ(PasswordGenerator::generate(only(false, false, true, false, false, 1), script.source()).string(), "9");
    // Exactly one draw; a second would have found the script empty and thrown.
    EXPECT_EQ(script.drawn, 1);
}

} // namespace
