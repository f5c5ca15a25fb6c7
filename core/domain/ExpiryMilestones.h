#pragma once

#include "models/SecretItem.h"
#include "models/Timestamp.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillvane {

// Which items are due for an expiry reminder, and the settings keys that
// record a delivered reminder ("notified.{itemId}.{expiresAtSeconds}.{milestone}").
// A new expiry date gives new keys, so reminders start over for it.
struct ExpiryMilestones
{
    ExpiryMilestones() = delete;

    // Days before expiry, descending.
    static constexpr std::array<std::int64_t, 4> milestones{14, 7, 1, 0};

    struct Reminder
    {
        SecretItem item; // expiresAt is always set
        std::int64_t milestone = 0;
        std::int64_t daysLeft = 0; // never below 0

        std::string markerKey() const;

        bool operator==(const Reminder&) const = default;
    };

    using AlreadyNotified = std::function<bool(const std::string& markerKey)>;

    // At most one reminder per item, in input order. Trashed items, items
    // without an expiry date and items more than a day overdue give none;
    // neither does an item whose marker for the computed milestone is set.
    static std::vector<Reminder> due(const std::vector<SecretItem>& items, Timestamp now,
                                     const AlreadyNotified& alreadyNotified);

    // The markers of the reminder's milestone and of every earlier (larger)
    // one: once a late reminder went out, the earlier ones missed while the
    // computer was off are never sent for the same date.
    static std::vector<std::string> markerKeysToSet(const Reminder& reminder);

    static std::string markerKey(std::string_view itemId, Timestamp expiresAt, std::int64_t milestone);

    // Whole days left, in fixed 86,400-second days, rounded up.
    static std::int64_t daysLeft(Timestamp expiresAt, Timestamp now);
};

} // namespace quillvane
