/*
 * Holds the application's preferences in memory, loaded once from a SettingsRepository in the
 * constructor; each setter writes the value back to storage, then updates memory and emits the
 * matching signal. Reading never fails: a storage error, a missing entry, an unparsable number or
 * a value outside the allowed choices each yields the default. Writing never fails either: storage
 * errors are swallowed and the in-memory value stands, so the screen and the stored value can
 * differ until the next successful write.
 */
#include "shell/AppPreferences.h"

#include "common/AssignIfChanged.h"
#include "models/StrictInteger.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace quillvane {

namespace {

// A policy that fails to load in any way falls back to its default-constructed form.
AutoLockPolicy loadAutoLock(const SettingsRepository& settings)
{
    try {
        return AutoLockPolicy::load(settings);
    } catch (const std::exception&) {
        return AutoLockPolicy{};
    }
}

ExpiryPolicy loadExpiry(const SettingsRepository& settings)
{
    try {
        return ExpiryPolicy::load(settings);
    } catch (const std::exception&) {
        return ExpiryPolicy{ExpiryPolicy::defaults()};
    }
}

// Storage errors are ignored: the assigned value stands in memory.
template <typename Write>
void ignoringStorageErrors(Write write)
{
    try {
        write();
    } catch (const std::exception&) {
    }
}

} // namespace

AppPreferences::AppPreferences(SettingsRepository settings, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_autoLock(loadAutoLock(m_settings))
    , m_expiry(loadExpiry(m_settings))
    , m_clipboardSeconds(read(clipboardSecondsKey, clipboardSecondsChoices, defaultClipboardSeconds))
    , m_revealSeconds(read(revealSecondsKey, revealSecondsChoices, defaultRevealSeconds))
    , m_authReuseSeconds(read(authReuseSecondsKey, authReuseSecondsChoices, defaultAuthReuseSeconds))
{
}

// Example: stored "30" with allowed choices {10, 30, 60} gives 30; "45", a text parseStrictInteger
// rejects, no entry or a storage exception give `fallback`.
int AppPreferences::read(std::string_view key, std::span<const int> allowed, int fallback) const
{
    std::optional<std::string> text;
    try {
        text = m_settings.get(std::string(key));
    } catch (const std::exception&) {
        return fallback;
    }
    if (!text) {
        return fallback;
    }
    const std::optional<std::int64_t> number = parseStrictInteger(*text);
    if (!number || std::find(allowed.begin(), allowed.end(), *number) == allowed.end()) {
        return fallback;
    }
    // The cast cannot narrow: the number equals one of the allowed int values.
    return static_cast<int>(*number);
}

void AppPreferences::write(std::string_view key, int seconds)
{
    ignoringStorageErrors([&] { m_settings.set(std::string(key), std::to_string(seconds)); });
}

void AppPreferences::setAutoLock(const AutoLockPolicy& policy)
{
    ignoringStorageErrors([&] { policy.save(m_settings); });
    assignIfChanged(m_autoLock, policy, this, &AppPreferences::autoLockChanged);
}

void AppPreferences::setExpiry(const ExpiryPolicy& policy)
{
    ignoringStorageErrors([&] { policy.save(m_settings); });
    assignIfChanged(m_expiry, policy, this, &AppPreferences::expiryChanged);
}

void AppPreferences::setClipboardSeconds(int seconds)
{
    // No check against the choices here: any value is stored and kept in memory, but the next load
    // reads a value outside the choices as the default.
    write(clipboardSecondsKey, seconds);
    assignIfChanged(m_clipboardSeconds, seconds, this, &AppPreferences::clipboardSecondsChanged);
}

void AppPreferences::setRevealSeconds(int seconds)
{
    write(revealSecondsKey, seconds);
    assignIfChanged(m_revealSeconds, seconds, this, &AppPreferences::revealSecondsChanged);
}

void AppPreferences::setAuthReuseSeconds(int seconds)
{
    write(authReuseSecondsKey, seconds);
    assignIfChanged(m_authReuseSeconds, seconds, this, &AppPreferences::authReuseSecondsChanged);
    // Runs on every call, even when the value is unchanged and no signal was emitted.
    if (m_onAuthReuseChanged) {
        m_onAuthReuseChanged(seconds);
    }
}

void AppPreferences::setOnAuthReuseChanged(std::function<void(int seconds)> callback)
{
    m_onAuthReuseChanged = std::move(callback);
}

} // namespace quillvane
