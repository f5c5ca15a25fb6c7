#include "models/SecretItem.h"

#include "models/StrictInteger.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <vector>

namespace quillvane {

namespace {

std::vector<std::string_view> splitDroppingEmpty(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool readDigits(std::string_view s, std::size_t& pos, std::size_t minWidth, std::size_t maxWidth, int& out)
{
    std::size_t n = 0;
    int v = 0;
    while (pos + n < s.size() && n < maxWidth && s[pos + n] >= '0' && s[pos + n] <= '9') {
        v = v * 10 + (s[pos + n] - '0');
        ++n;
    }
    if (n < minWidth)
        return false;
    pos += n;
    out = v;
    return true;
}

} // namespace

std::int64_t SecretItem::recoveryCodeCount() const
{
    const auto it = metadata.find(std::string(recoveryCodeCountKey));
    if (it == metadata.end())
        return 0;
    return parseStrictInteger(it->second).value_or(0);
}

void SecretItem::setRecoveryCodeCount(std::int64_t count)
{
    metadata[std::string(recoveryCodeCountKey)] = std::to_string(count);
}

std::map<std::int64_t, Timestamp> SecretItem::usedRecoveryCodes() const
{
    std::map<std::int64_t, Timestamp> used;
    const auto it = metadata.find(std::string(usedRecoveryCodesKey));
    if (it == metadata.end())
        return used;
    for (std::string_view entry : splitDroppingEmpty(it->second, ',')) {
        const auto parts = splitDroppingEmpty(entry, ':');
        if (parts.size() != 2)
            continue;
        const auto position = parseStrictInteger(parts[0]);
        const auto date = parseLocalDate(parts[1]);
        if (position && date)
            used[*position] = *date;
    }
    return used;
}

void SecretItem::setUsedRecoveryCodes(const std::map<std::int64_t, Timestamp>& used)
{
    const std::string key(usedRecoveryCodesKey);
    if (used.empty()) {
        metadata.erase(key);
        return;
    }
    std::string text;
    for (const auto& [position, date] : used) {
        if (!text.empty())
            text.push_back(',');
        text += std::to_string(position) + ':' + formatLocalDate(date);
    }
    metadata[key] = text;
}

std::int64_t SecretItem::remainingRecoveryCodes() const
{
    const std::int64_t count = recoveryCodeCount();
    std::int64_t usedInRange = 0;
    for (const auto& [position, date] : usedRecoveryCodes())
        if (position >= 1 && position <= count)
            ++usedInRange;
    return count - usedInRange;
}

std::string formatLocalDate(Timestamp t)
{
    // Whole seconds straight from the millisecond count: going through
    // system_clock (nanoseconds) would overflow outside 1678-2262.
    const auto seconds = static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count());
    std::tm local{};
    localtime_r(&seconds, &local);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return buf;
}

std::optional<Timestamp> parseLocalDate(std::string_view text)
{
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0;
    if (!readDigits(text, pos, 1, 4, year) || pos >= text.size() || text[pos++] != '-'
        || !readDigits(text, pos, 1, 2, month) || pos >= text.size() || text[pos++] != '-'
        || !readDigits(text, pos, 1, 2, day) || pos != text.size())
        return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                                          std::chrono::day{unsigned(day)}};
    if (!ymd.ok())
        return std::nullopt;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_isdst = -1;
    const std::time_t seconds = mktime(&local);
    // Straight to milliseconds: system_clock's nanoseconds would wrap for
    // years outside 1678-2262.
    return Timestamp{std::chrono::seconds{seconds}};
}

} // namespace quillvane
