#include "models/SecretDetector.h"

#include "domain/RecoveryCodes.h"

#include <gtest/gtest.h>

#include <optional>

using namespace quillvane;
using Detection = SecretDetector::Detection;

namespace {

struct DetectCase
{
    const char* name;
    std::string text;
    std::optional<Detection> expected;

    friend void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }
};

class SecretDetectorDetect : public testing::TestWithParam<DetectCase>
{
};

TEST_P(SecretDetectorDetect, ProposesAKind)
{
    const SecretDetector detector(RecoveryCodes::looksLikeCodeList);
    EXPECT_EQ(detector.detect(GetParam().text), GetParam().expected);
}

Detection apiKey(const char* service)
{
    return {SecretKind::apiKey, service};
}

const Detection envSet{SecretKind::envSet, std::nullopt};

INSTANTIATE_TEST_SUITE_P(
    Texts, SecretDetectorDetect,
    testing::Values(
        DetectCase{"empty", "", std::nullopt},
        DetectCase{"onlyWhitespaceAndNewlines", " \t\r\n\u2028\u3000", std::nullopt},
        DetectCase{"pemPrivateKey", "\n-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjE=\n-----END OPENSSH PRIVATE KEY-----\n",
                   Detection{SecretKind::sshKey, std::nullopt}},
        DetectCase{"pemPublicKeyIsNoSshKey", "-----BEGIN PUBLIC KEY-----\nMFkw\n-----END PUBLIC KEY-----", std::nullopt},
        DetectCase{"twoEnvLines", "KEY=1\nOTHER=2", envSet},
        DetectCase{"envWithExportCommentsAndDigitKeys", "# app\nexport A=1\n\n2B=x\u2028_C=", envSet},
        DetectCase{"singleEnvLine", "KEY=1", std::nullopt},
        DetectCase{"singleEnvLineWithKeyPrefix", "sk_test_KEY=1", apiKey("Stripe")},
        DetectCase{"spaceBeforeEqualsIsNoEnv", "KEY =1\nOTHER=2", std::nullopt},
        DetectCase{"lineWithoutEqualsIsNoEnv", "KEY=1\nOTHER", std::nullopt},
        DetectCase{"fourRecoveryCodes", "abcd-1234\nefgh-5678\nijkl-9012\nmnop-3456",
                   Detection{SecretKind::recoveryCodes, std::nullopt}},
        DetectCase{"threeRecoveryCodes", "abcd-1234\nefgh-5678\nijkl-9012", std::nullopt},
        DetectCase{"keyWithSurroundingNewlines", "\n  sk_test_4eC39HqLyjWDarjtT1zdp7dc \n", apiKey("Stripe")},
        DetectCase{"prefixesAreCaseSensitive", "akiaIOSFODNN7EXAMPLE", std::nullopt},
        DetectCase{"unknownText", "hello world", std::nullopt},
        DetectCase{"invalidUtf8", "sk-\xff\xfe", apiKey("OpenAI")},
        DetectCase{"byteOrderMarkBeforeKey", "\xEF\xBB\xBFsk_test_4eC39HqLyjWDarjtT1zdp7dc", apiKey("Stripe")}),
    [](const auto& info) { return std::string(info.param.name); });

// Every row of the prefix table, with the longer prefixes winning over the
// shorter ones they begin with.
TEST(SecretDetector, PrefixTableInOrder)
{
    const SecretDetector detector(RecoveryCodes::looksLikeCodeList);
    const std::vector<std::pair<std::string, const char*>> rows{
        {"sk-proj-abc", "OpenAI"},     {"sk-ant-api03-abc", "Anthropic"}, {"sk-abc", "OpenAI"},
        {"ghp_abc", "GitHub"},         {"github_pat_11abc", "GitHub"},    {"gho_abc", "GitHub"},
        {"AKIAIOSFODNN7EXAMPLE", "AWS"}, {"re_abc", "Resend"},          {"xoxb-1-2", "Slack"},
        {"xoxp-1-2", "Slack"},         {"sk_live_abc", "Stripe"},         {"sk_test_abc", "Stripe"},
        {"rk_live_abc", "Stripe"},     {"SG.abc.def", "SendGrid"},        {"glpat-abc", "GitLab"},
        {"npm_abc", "npm"},            {"AIzaSyA-abc", "Google"},
    };
    for (const auto& [text, service] : rows)
        EXPECT_EQ(detector.detect(text), apiKey(service)) << text;
}

TEST(SecretDetector, AsksTheCodeListTestOnlyAfterThePemAndEnvTests)
{
    int asked = 0;
    const SecretDetector detector([&](std::string_view) {
        ++asked;
        return true;
    });
    EXPECT_EQ(detector.detect("A=1\nB=2"), envSet);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(detector.detect("ghp_abc"), (Detection{SecretKind::recoveryCodes, std::nullopt}));
    EXPECT_EQ(asked, 1);
}

} // namespace
