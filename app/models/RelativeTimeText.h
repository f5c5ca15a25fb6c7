#pragma once

#include "models/Timestamp.h"

#include <QString>

namespace quillvane {

// How far a time lies from now, in words, counted in the largest whole unit
// that fits (seconds, minutes, hours, days, weeks, months of 30 days, years
// of 365 days).
//   named:   "now", "yesterday", "last week", "3 hours ago", "in 2 days"
//   numeric: "1 day ago", "in 5 days" (always a number)
// The item list says when an item was last used (named) and when it
// expires (numeric).
enum class RelativeTimeStyle { named, numeric };

QString relativeTimeText(Timestamp time, Timestamp now, RelativeTimeStyle style);

} // namespace quillvane
