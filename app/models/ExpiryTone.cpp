/*
 * Picks the colour for an expiry date from its distance to now in whole days.
 */
#include "models/ExpiryTone.h"

#include <chrono>

namespace quillvane {

NamedColor expiryTone(Timestamp expiresAt, Timestamp now)
{
    constexpr std::int64_t soonDays = 14;
    // duration_cast truncates toward zero, so 30 hours past gives -1 (red), while 20 hours past
    // gives 0 (orange).
    const auto days = std::chrono::duration_cast<std::chrono::days>(expiresAt - now).count();
    if (days < 0) {
        return NamedColor::red;
    }
    return days <= soonDays ? NamedColor::orange : NamedColor::secondary;
}

} // namespace quillvane
