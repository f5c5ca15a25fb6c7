#include "models/SecretDetector.h"

#include "models/UnicodeText.h"
#include "models/ValidUtf8.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quillvane {

namespace {

using namespace std::string_view_literals;

// Vendors' documented credential prefixes, tested in this order (longer
// prefixes before the shorter ones they begin with); first match wins.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> apiKeyPrefixes{{
    {"sk-proj-"sv, "OpenAI"sv},
    {"sk-ant-"sv, "Anthropic"sv},
    {"sk-"sv, "OpenAI"sv},
    {"ghp_"sv, "GitHub"sv},
    {"github_pat_"sv, "GitHub"sv},
    {"gho_"sv, "GitHub"sv},
    {"AKIA"sv, "AWS"sv},
    {"re_"sv, "Resend"sv},
    {"xoxb-"sv, "Slack"sv},
    {"xoxp-"sv, "Slack"sv},
    {"sk_live_"sv, "Stripe"sv},
    {"sk_test_"sv, "Stripe"sv},
    {"rk_live_"sv, "Stripe"sv},
    {"SG."sv, "SendGrid"sv},
    {"glpat-"sv, "GitLab"sv},
    {"npm_"sv, "npm"sv},
    {"AIza"sv, "Google"sv},
}};

using unicode::nextCodePoint;

bool isLetterOrNumber(char32_t c)
{
    return unicode::isLetter(c) || unicode::isNumber(c);
}

// The key before "=" with every "export " removed (one left-to-right pass,
// nothing trimmed) is non-empty and only letters, numbers and "_". Checked
// in place: the text may be a secret that happens to contain "=".
bool isEnvKey(std::string_view s)
{
    constexpr std::string_view exportWord = "export ";
    bool empty = true;
    for (std::size_t pos = 0; pos < s.size();) {
        if (s.substr(pos).starts_with(exportWord)) {
            pos += exportWord.size();
            continue;
        }
        const char32_t c = nextCodePoint(s, pos);
        if (c != U'_' && !isLetterOrNumber(c))
            return false;
        empty = false;
    }
    return !empty;
}

} // namespace

SecretDetector::SecretDetector(CodeListTest looksLikeCodeList)
    : m_looksLikeCodeList(std::move(looksLikeCodeList))
{
}

std::optional<SecretDetector::Detection> SecretDetector::detect(std::string_view bytes) const
{
    const ValidUtf8 valid(unicode::droppingByteOrderMark(bytes)); // a sanitised copy of a pasted secret is wiped
    const std::string_view text = unicode::trimWhitespaceAndNewlines(valid.view());
    if (text.empty())
        return std::nullopt;
    std::optional<Detection> result;
    if (text.starts_with("-----BEGIN ") && text.find("PRIVATE KEY-----") != std::string_view::npos)
        result = Detection{SecretKind::sshKey, std::nullopt};
    else if (looksLikeEnvFile(text))
        result = Detection{SecretKind::envSet, std::nullopt};
    else if (m_looksLikeCodeList && m_looksLikeCodeList(text))
        result = Detection{SecretKind::recoveryCodes, std::nullopt};
    else
        for (const auto& [prefix, service] : apiKeyPrefixes)
            if (text.starts_with(prefix)) {
                result = Detection{SecretKind::apiKey, std::string(service)};
                break;
            }
    return result;
}

bool SecretDetector::looksLikeEnvFile(std::string_view text)
{
    std::size_t entries = 0;
    for (const std::string_view rawLine : unicode::splitLines(text)) {
        const std::string_view line = unicode::trimWhitespace(rawLine);
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return false;
        // A space before "=" disqualifies the line.
        if (!isEnvKey(line.substr(0, equals)))
            return false;
        ++entries;
    }
    return entries >= 2;
}

} // namespace quillvane
