#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillvane {

// Every stored time has millisecond precision (the database's text form).
using Timestamp = std::chrono::sys_time<std::chrono::milliseconds>;

// Where "now" comes from; tests pass a fixed or stepping clock.
using Clock = std::function<Timestamp()>;
Timestamp systemNow();
Clock systemClock();

// The database's text form: "yyyy-MM-dd HH:mm:ss.SSS" in UTC.
std::string formatDatabaseTimestamp(Timestamp t);
// Accepts the full form and the shorter "yyyy-MM-dd HH:mm:ss",
// "yyyy-MM-dd HH:mm" and "yyyy-MM-dd"; anything else gives no value.
std::optional<Timestamp> parseDatabaseTimestamp(std::string_view text);

// ISO 8601 in UTC with whole seconds: "2024-03-05T14:07:09Z". Fractions are
// truncated when writing; text with a fraction is refused when reading.
std::string formatIso8601Seconds(Timestamp t);
std::optional<Timestamp> parseIso8601Seconds(std::string_view text);

// No value for NaN, infinities and anything outside the years 1-9999.
std::optional<Timestamp> fromSecondsSince1970(double seconds);
double secondsSince1970(Timestamp t);

} // namespace quillvane
