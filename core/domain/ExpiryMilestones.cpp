/*
 * Decides, per item, which expiry-reminder milestone is due now and builds the settings keys that
 * record a delivered reminder. due() turns each expiry into whole days left with daysLeft(), picks
 * the smallest milestone at or above that count, and asks the caller's callback whether that
 * milestone's marker is already set. markerKeysToSet() gives the markers to store once the
 * reminder is shown, so a later due() call skips the item.
 */
#include "domain/ExpiryMilestones.h"

#include <limits>

namespace quillvane {

std::string ExpiryMilestones::Reminder::markerKey() const
{
    return ExpiryMilestones::markerKey(item.id, item.expiresAt.value(), milestone);
}

std::int64_t ExpiryMilestones::daysLeft(Timestamp expiresAt, Timestamp now)
{
    constexpr std::int64_t msPerDay = 86'400'000;
    std::int64_t difference = 0;
    // On overflow the result is clamped to a day count so large in either direction that due()
    // either finds no milestone or treats the item as long overdue.
    if (__builtin_sub_overflow(expiresAt.time_since_epoch().count(), now.time_since_epoch().count(),
                               &difference))
        return expiresAt > now ? std::numeric_limits<std::int64_t>::max() / msPerDay
                               : std::numeric_limits<std::int64_t>::min() / msPerDay;
    // Integer division truncates toward zero; step up for a positive remainder.
    std::int64_t days = difference / msPerDay;
    // For example, 1 ms left gives 1 day, while -1 ms gives 0 and -86,400,001 ms gives -1, because
    // a negative remainder is not rounded.
    if (difference % msPerDay > 0)
        ++days;
    return days;
}

std::vector<ExpiryMilestones::Reminder> ExpiryMilestones::due(const std::vector<SecretItem>& items,
                                                              Timestamp now,
                                                              const AlreadyNotified& alreadyNotified)
{
    std::vector<Reminder> reminders;
    for (const SecretItem& item : items) {
        if (item.deletedAt || !item.expiresAt)
            continue;
        const std::int64_t left = daysLeft(*item.expiresAt, now);
        // A value of -1 covers expiries between one and two days past, and such an item still gets
        // the 0 milestone.
        if (left < -1)
            continue;
        // The nearest milestone at or beyond the days left.
        std::optional<std::int64_t> milestone;
        // Scans 0, 1, 7, 14 in that order: 10 days left picks 14, 7 picks 7, -1 picks 0, and more
        // than 14 picks none.
        for (auto it = milestones.rbegin(); it != milestones.rend(); ++it) {
            if (*it >= left) {
                milestone = *it;
                break;
            }
        }
        if (!milestone)
            continue;
        Reminder reminder{item, *milestone, left < 1 ? 0 : left};
        if (alreadyNotified && alreadyNotified(reminder.markerKey()))
            continue;
        reminders.push_back(std::move(reminder));
    }
    return reminders;
}

std::vector<std::string> ExpiryMilestones::markerKeysToSet(const Reminder& reminder)
{
    std::vector<std::string> keys;
    // A milestone-1 reminder yields the markers for 14, 7 and 1.
    for (const std::int64_t milestone : milestones)
        if (milestone >= reminder.milestone)
            keys.push_back(markerKey(reminder.item.id, reminder.item.expiresAt.value(), milestone));
    return keys;
}

std::string ExpiryMilestones::markerKey(std::string_view itemId, Timestamp expiresAt, std::int64_t milestone)
{
    // Whole seconds, truncated toward zero (C++ integer division does), so
    // an instant before 1970 gives a negative number.
    const std::int64_t seconds = expiresAt.time_since_epoch().count() / 1000;
    std::string key = "notified.";
    key += itemId;
    key += '.';
    key += std::to_string(seconds);
    key += '.';
    key += std::to_string(milestone);
    return key;
}

} // namespace quillvane
