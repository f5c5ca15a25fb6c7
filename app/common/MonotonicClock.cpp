/*
 * Reads CLOCK_BOOTTIME on each call of the returned callable, adding its seconds and nanoseconds
 * and truncating the sum to whole milliseconds.
 */
#include "common/MonotonicClock.h"

#include <time.h>

namespace quillvane {

MonotonicClock bootClock()
{
    return [] {
        timespec now{};
        ::clock_gettime(CLOCK_BOOTTIME, &now);
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::seconds(now.tv_sec)
                                                                     + std::chrono::nanoseconds(now.tv_nsec));
    };
}

} // namespace quillvane
