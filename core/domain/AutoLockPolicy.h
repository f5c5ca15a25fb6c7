#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillvane {

class SettingsRepository;

// Whether the vault locks when the user goes idle, the computer sleeps, the
// screen locks or the application is hidden.
struct AutoLockPolicy
{
    // Raw value: seconds; never is 0.
    enum class IdleTimeout : std::int64_t {
        oneMinute = 60,
        fiveMinutes = 300,
        fifteenMinutes = 900,
        thirtyMinutes = 1800,
        never = 0,
    };
    // The order in which the choices are offered.
    static constexpr std::array<IdleTimeout, 5> allIdleTimeouts{
        IdleTimeout::oneMinute, IdleTimeout::fiveMinutes, IdleTimeout::fifteenMinutes,
        IdleTimeout::thirtyMinutes, IdleTimeout::never};
    // Exactly the five raw values; anything else gives none.
    static std::optional<IdleTimeout> idleTimeoutFromRaw(std::int64_t seconds);
    static constexpr std::int64_t rawValue(IdleTimeout timeout) { return static_cast<std::int64_t>(timeout); }

    struct Event
    {
        enum class Kind { idle, willSleep, screenLocked, appHidden };

        Kind kind = Kind::idle;
        double seconds = 0; // idle only: seconds since the last user input

        static Event idle(double seconds) { return {Kind::idle, seconds}; }
        static Event willSleep() { return {Kind::willSleep, 0}; }
        static Event screenLocked() { return {Kind::screenLocked, 0}; }
        static Event appHidden() { return {Kind::appHidden, 0}; }

        bool operator==(const Event&) const = default;
    };

    IdleTimeout idleTimeout = IdleTimeout::fiveMinutes;
    bool lockOnSleep = true;
    bool lockOnScreenLock = true;
    bool lockWhenHidden = false;

    bool shouldLock(const Event& event) const;

    // Unset or unreadable values give the defaults above; a storage error is
    // passed on.
    static AutoLockPolicy load(const SettingsRepository& settings);
    // Keys written before a storage error stay written.
    void save(SettingsRepository& settings) const;

    static constexpr std::string_view idleSecondsKey = "autoLock.idleSeconds";
    static constexpr std::string_view onSleepKey = "autoLock.onSleep";
    static constexpr std::string_view onScreenLockKey = "autoLock.onScreenLock";
    static constexpr std::string_view whenHiddenKey = "autoLock.whenHidden";

    bool operator==(const AutoLockPolicy&) const = default;
};

} // namespace quillvane
