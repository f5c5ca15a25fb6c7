// A bounded randomized stand-in for a fuzz target: the text readers get
// arbitrary bytes and mixtures of the characters their rules react to, and
// must neither crash nor hand out invalid UTF-8.
#include "domain/DotEnvFile.h"
#include "domain/QuickSearchRanker.h"
#include "domain/RecoveryCodes.h"
#include "models/SecretBytes.h"
#include "models/SecretDetector.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <random>

using namespace quillvane;

namespace {

// Treats text as valid UTF-8 when sanitizedUtf8 returns it unchanged.
bool isValidUtf8(std::string_view s)
{
    return sanitizedUtf8(s) == s;
}

// Views the secret's bytes as text without copying, so the view is only usable while `b` lives.
std::string_view asText(const SecretBytes& b)
{
    return {reinterpret_cast<const char*>(b.view().data()), b.count()};
}

// Fragments the readers treat specially, plus broken and unusual UTF-8.
const std::array<std::string_view, 52> fragments{
    "\"", "'", "\\", "\\n", "\\\"", "=", "#", " #", "export ", "export", " ", "  ", "\t", "\n", "\r", "\r\n",
    "\u0085", "\u2028", "\u2029", "\u00a0", "\u3000", "KEY", "_", "1", "abcd-1234", "efgh 5678", "12345678",
    "[x]", "[X]", "[ ]", "\u2611", "\u2713", "\u2714", "\u2705", "\u2610", "- ", "* ", "\u2022 ", "1. ", "12) ",
    "(used)", "(\u0110\u00c3 D\u00d9NG)", "~~", "@", ".", "\u0301", "\ufe0f", "-----BEGIN ", "PRIVATE KEY-----",
    "\xff", "\xe2\x82", "\xed\xa0\x80"};

std::string randomInput(std::mt19937_64& random)
{
    std::string s;
    // Mode 0 appends only raw bytes, mode 1 only fragments, and mode 2 flips a coin for each part.
    // With 0 to 39 parts, the empty input also comes up.
    const int mode = static_cast<int>(random() % 3);
    const std::size_t parts = random() % 40;
    for (std::size_t i = 0; i < parts; ++i) {
        if (mode == 0 || (mode == 2 && random() % 2))
            s.push_back(static_cast<char>(random() % 256));
        else
            s += fragments[random() % fragments.size()];
    }
    return s;
}

TEST(TextReadersFuzz, ArbitraryBytesGiveValidUtf8AndKeepTheInvariants)
{
    // QUILLVANE_FUZZ_INPUTS raises the count for a longer run by hand.
    std::size_t inputs = 200'000;
    // strtoull gives 0 for non-numeric text, so a malformed value runs no inputs at all.
    if (const char* n = std::getenv("QUILLVANE_FUZZ_INPUTS"))
        inputs = std::strtoull(n, nullptr, 10);

    // A fixed seed makes every run produce the same inputs, so a failure seen once can be
    // reproduced.
    std::mt19937_64 random(20250131);
    const SecretDetector detector(RecoveryCodes::looksLikeCodeList);
    SecretItem item;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t n = 0; n < inputs; ++n) {
        const std::string input = randomInput(random);
        // Attaches the printed input to any failing assertion below.
        SCOPED_TRACE(testing::PrintToString(input));

        const auto entries = DotEnvFile::parse(input);
        for (const auto& e : entries) {
            ASSERT_TRUE(DotEnvFile::isValidKey(e.key));
            ASSERT_TRUE(isValidUtf8(e.key));
            ASSERT_TRUE(isValidUtf8(asText(e.value)));
        }
        const SecretBytes written = DotEnvFile::serialize(entries);
        ASSERT_TRUE(isValidUtf8(asText(written)));
        // Whatever was written reads as one entry per line or fewer.
        ASSERT_LE(DotEnvFile::parse(written).size(), entries.size());

        const auto codes = RecoveryCodes::parse(input);
        // The code list is capped at maxCount however many lines look like codes.
        ASSERT_LE(codes.size(), RecoveryCodes::maxCount);
        for (const auto& c : codes)
            ASSERT_TRUE(isValidUtf8(asText(c.value)));
        ASSERT_TRUE(isValidUtf8(asText(RecoveryCodes::serialize(codes))));
        // The hint is optional, so it is only checked when one is returned.
        if (const auto hint = RecoveryCodes::accountHint(input)) {
            ASSERT_TRUE(isValidUtf8(*hint));
        }
        (void)detector.detect(input);

        // Ranking uses the whole input as the title and its first third as the query, so partial
        // matches get exercised. Only crashes and assertion failures matter here, so the scores
        // are discarded.
        item.title = input;
        (void)QuickSearchRanker::score(item, QuickSearchRanker::normalizedQuery(input.substr(0, input.size() / 3)));
    }
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Reports the timing to help judge longer manual runs.
    std::printf("%zu inputs ran clean in %.1f s\n", inputs, elapsed);
}

} // namespace
