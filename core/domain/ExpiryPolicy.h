#pragma once

#include "models/SecretKind.h"
#include "models/Timestamp.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace quillvane {

class SettingsRepository;

// The time-to-live, in days, an item's value gets when it is created or
// rotated, per kind. 0 means the value never expires.
struct ExpiryPolicy
{
    using TtlMap = std::map<SecretKind, std::int64_t>;

    // A kind missing here falls back to defaults(). Stored unchecked.
    TtlMap ttlDays;

    static const TtlMap& defaults();
    // The only values ever accepted from storage.
    static constexpr std::array<std::int64_t, 5> choices{0, 30, 90, 180, 365};

    std::int64_t ttl(SecretKind kind) const;

    // `start` plus ttl(kind) calendar days in the user's calendar and time
    // zone, so the wall-clock time survives a daylight-saving change. None
    // when the kind does not expire (or the date cannot be represented).
    std::optional<Timestamp> expiryDate(SecretKind kind, Timestamp start) const;

    // Unset, malformed or unlisted values keep the default. A storage error
    // is passed on; no partial policy is returned.
    static ExpiryPolicy load(const SettingsRepository& settings);
    // Writes all six keys, defaults included. Keys written before a storage
    // error stay written.
    void save(SettingsRepository& settings) const;

    static std::string key(SecretKind kind);

    bool operator==(const ExpiryPolicy&) const = default;
};

} // namespace quillvane
