#pragma once

#include "models/NamedColor.h"
#include "models/Timestamp.h"

namespace quillvane {

// The colour an expiry date is shown in, by whole days from `now`
// (truncated, so a date a few hours past still counts as day 0): red once
// it has passed by a day or more, orange within the next 14 days,
// secondary after that. The list's rows and the detail's label share it.
NamedColor expiryTone(Timestamp expiresAt, Timestamp now);

} // namespace quillvane
