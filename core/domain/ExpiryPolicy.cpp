/*
 * Per-kind time-to-live settings. Values come from a fixed default table, overridden by stored
 * values; ttl() resolves them, and expiryDate() turns them into a concrete expiry instant through
 * an ICU calendar. load() and save() read and write one settings key per kind, built by key().
 */
#include "domain/ExpiryPolicy.h"

#include "data/SettingsRepository.h"
#include "models/StrictInteger.h"

#include <unicode/calendar.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace quillvane {

const ExpiryPolicy::TtlMap& ExpiryPolicy::defaults()
{
    static const TtlMap table{
        {SecretKind::apiKey, 90},     {SecretKind::login, 180},     {SecretKind::sshKey, 365},
        {SecretKind::envSet, 0},      {SecretKind::secureNote, 0},  {SecretKind::recoveryCodes, 0},
    };
    return table;
}

std::int64_t ExpiryPolicy::ttl(SecretKind kind) const
{
    // Lookup order is the policy's own value, then the default table, then 0 (never expires).
    if (const auto it = ttlDays.find(kind); it != ttlDays.end())
        return it->second;
    if (const auto it = defaults().find(kind); it != defaults().end())
        return it->second;
    return 0;
}

std::optional<Timestamp> ExpiryPolicy::expiryDate(SecretKind kind, Timestamp start) const
{
    const std::int64_t days = ttl(kind);
    if (days < 1)
        return std::nullopt;
    // Calendar::add takes a 32-bit amount, so larger counts are refused rather than truncated.
    if (days > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;

    // ICU's default calendar follows the process's time zone (TZ) and locale.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status))
        return std::nullopt;
    calendar->setTime(static_cast<UDate>(start.time_since_epoch().count()), status);
    calendar->add(UCAL_DATE, static_cast<std::int32_t>(days), status);
    const UDate end = calendar->getTime(status);
    // The bound keeps llround within the 64-bit millisecond range, which ends near 9.22e18.
    if (U_FAILURE(status) || !std::isfinite(end) || std::fabs(end) > 9.0e18)
        return std::nullopt;
    return Timestamp{std::chrono::milliseconds{std::llround(end)}};
}

ExpiryPolicy ExpiryPolicy::load(const SettingsRepository& settings)
{
    ExpiryPolicy policy{defaults()};
    for (const SecretKind kind : allSecretKinds) {
        const std::optional<std::string> text = settings.get(key(kind));
        if (!text)
            continue;
        const std::optional<std::int64_t> days = parseStrictInteger(*text);
        // Both tests must pass: "45" parses but is not a choice, so the default stays.
        if (days && std::find(choices.begin(), choices.end(), *days) != choices.end())
            policy.ttlDays[kind] = *days;
    }
    return policy;
}

void ExpiryPolicy::save(SettingsRepository& settings) const
{
    // ttl() is what gets written, so a kind without an override stores its default.
    for (const SecretKind kind : allSecretKinds)
        settings.set(key(kind), std::to_string(ttl(kind)));
}

std::string ExpiryPolicy::key(SecretKind kind)
{
    return "expiry.ttlDays." + std::string(rawValue(kind));
}

} // namespace quillvane
