/*
 * Decides whether an event should lock the vault and keeps the policy as four text settings. The
 * idle timeout is stored as its raw seconds and each flag as "1" or "0".
 */
#include "domain/AutoLockPolicy.h"

#include "data/SettingsRepository.h"
#include "models/StrictInteger.h"

#include <algorithm>
#include <string>

namespace quillvane {

std::optional<AutoLockPolicy::IdleTimeout> AutoLockPolicy::idleTimeoutFromRaw(std::int64_t seconds)
{
    // This is a linear scan over the offered choices; 0 maps to never.
    for (const IdleTimeout timeout : allIdleTimeouts)
        if (rawValue(timeout) == seconds)
            return timeout;
    return std::nullopt;
}

bool AutoLockPolicy::shouldLock(const Event& event) const
{
    switch (event.kind) {
    case Event::Kind::idle:
        // Never is excluded first because its raw value 0 would otherwise lock on every idle
        // report. With five minutes, 299.5 idle seconds keep the vault open and 300 lock it.
        return idleTimeout != IdleTimeout::never
            && event.seconds >= static_cast<double>(rawValue(idleTimeout));
    case Event::Kind::willSleep:
        return lockOnSleep;
    case Event::Kind::screenLocked:
        return lockOnScreenLock;
    case Event::Kind::appHidden:
        return lockWhenHidden;
    }
    return false;
}

namespace {

// A flag is on exactly when the stored text is "1".
bool readFlag(const SettingsRepository& settings, std::string_view key, bool fallback)
{
    const std::optional<std::string> text = settings.get(std::string(key));
    // Only an absent key gives the fallback. Any stored text other than "1", such as "true", reads
    // as off.
    return text ? *text == "1" : fallback;
}

} // namespace

AutoLockPolicy AutoLockPolicy::load(const SettingsRepository& settings)
{
    AutoLockPolicy policy;
    if (const auto text = settings.get(std::string(idleSecondsKey))) {
        const auto seconds = parseStrictInteger(*text);
        // A stored value that does not parse, or one outside the five choices such as "120", gives
        // five minutes. An absent key keeps that default too.
        policy.idleTimeout = seconds ? idleTimeoutFromRaw(*seconds).value_or(IdleTimeout::fiveMinutes)
                                     : IdleTimeout::fiveMinutes;
    }
    policy.lockOnSleep = readFlag(settings, onSleepKey, true);
    policy.lockOnScreenLock = readFlag(settings, onScreenLockKey, true);
    policy.lockWhenHidden = readFlag(settings, whenHiddenKey, false);
    return policy;
}

void AutoLockPolicy::save(SettingsRepository& settings) const
{
    // The timeout is written as decimal seconds, for example "900" for fifteen minutes.
    settings.set(std::string(idleSecondsKey), std::to_string(rawValue(idleTimeout)));
    settings.set(std::string(onSleepKey), lockOnSleep ? "1" : "0");
    settings.set(std::string(onScreenLockKey), lockOnScreenLock ? "1" : "0");
    settings.set(std::string(whenHiddenKey), lockWhenHidden ? "1" : "0");
}

} // namespace quillvane
