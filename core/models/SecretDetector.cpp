#include "models/SecretDetector.h"

#include "models/SecretBytes.h" // sanitizedUtf8

#include <openssl/crypto.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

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

// The text here is valid UTF-8 (sanitised on entry).
char32_t next(std::string_view s, std::size_t& pos)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(s.data());
    UChar32 c;
    U8_NEXT_UNSAFE(bytes, pos, c);
    return static_cast<char32_t>(c);
}

char32_t previous(std::string_view s, std::size_t& pos)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(s.data());
    UChar32 c;
    U8_PREV_UNSAFE(bytes, pos, c);
    return static_cast<char32_t>(c);
}

bool isHorizontalWhitespace(char32_t c)
{
    return u_isblank(static_cast<UChar32>(c));
}

bool isNewline(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isLetterOrNumber(char32_t c)
{
    const auto cp = static_cast<UChar32>(c);
    return u_isUAlphabetic(cp) || u_getIntPropertyValue(cp, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

template <typename Predicate>
std::string_view trim(std::string_view s, Predicate drop)
{
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < s.size() && drop(next(s, pos));)
        start = pos;
    std::size_t end = s.size();
    for (std::size_t pos = end; pos > start && drop(previous(s, pos));)
        end = pos;
    return s.substr(start, end - start);
}

std::vector<std::string_view> nonEmptyLines(std::string_view s)
{
    std::vector<std::string_view> lines;
    std::size_t lineStart = 0;
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t charStart = pos;
        if (!isNewline(next(s, pos)))
            continue;
        if (charStart > lineStart)
            lines.push_back(s.substr(lineStart, charStart - lineStart));
        lineStart = pos;
    }
    if (s.size() > lineStart)
        lines.push_back(s.substr(lineStart));
    return lines;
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
        const char32_t c = next(s, pos);
        if (c != U'_' && !isLetterOrNumber(c))
            return false;
        empty = false;
    }
    return !empty;
}

bool isValidUtf8(std::string_view s)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(s.data());
    const auto length = static_cast<std::int64_t>(s.size());
    for (std::int64_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

// The clipboard text may well be a secret: a sanitised copy is wiped.
class ValidText
{
public:
    explicit ValidText(std::string_view bytes)
        : m_copy(isValidUtf8(bytes) ? std::string() : sanitizedUtf8(bytes))
        , m_view(m_copy.empty() ? bytes : std::string_view(m_copy))
    {
    }
    ~ValidText() { OPENSSL_cleanse(m_copy.data(), m_copy.size()); }
    ValidText(const ValidText&) = delete;
    ValidText& operator=(const ValidText&) = delete;

    std::string_view view() const { return m_view; }

private:
    std::string m_copy;
    std::string_view m_view;
};

} // namespace

SecretDetector::SecretDetector(CodeListTest looksLikeCodeList)
    : m_looksLikeCodeList(std::move(looksLikeCodeList))
{
}

std::optional<SecretDetector::Detection> SecretDetector::detect(std::string_view bytes) const
{
    const ValidText valid(bytes);
    const std::string_view text = trim(valid.view(), [](char32_t c) { return isHorizontalWhitespace(c) || isNewline(c); });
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
    for (const std::string_view rawLine : nonEmptyLines(text)) {
        const std::string_view line = trim(rawLine, isHorizontalWhitespace);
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
