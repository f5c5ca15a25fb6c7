#pragma once

#include <chrono>
#include <functional>

namespace quillvane {

// Time for deadlines and intervals: never set back, and counting on while the
// computer sleeps (CLOCK_BOOTTIME), so a countdown started before a suspend
// is over after it instead of resuming where it stopped. Services take one
// of these so tests can move time by hand.
using MonotonicClock = std::function<std::chrono::milliseconds()>;

// The system's boot-time clock.
MonotonicClock bootClock();

} // namespace quillvane
