/*
 * Converts millisecond timestamps to and from the database text form, whole-second ISO 8601 text
 * and fractional Unix seconds. split turns a time point into calendar fields, and the formatters
 * print those fields with snprintf. The parsers read fixed-width digit runs at fixed offsets into
 * a Fields, then hand it to compose, so every parsed value passes compose's range checks.
 */
#include "models/Timestamp.h"

#include <cmath>
#include <cstdio>

namespace quillvane {

using namespace std::chrono;

Timestamp systemNow()
{
    return time_point_cast<milliseconds>(system_clock::now());
}

Clock systemClock()
{
    return &systemNow;
}

namespace {

struct Fields
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0;
};

Fields split(Timestamp t)
{
    // floor, not truncation toward zero, so times before 1970 land on the right day: one
    // millisecond before the epoch splits as 1969-12-31 23:59:59.999.
    const auto dayPoint = floor<days>(t);
    const year_month_day ymd{dayPoint};
    const hh_mm_ss<milliseconds> hms{t - dayPoint};
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
            int(hms.hours().count()), int(hms.minutes().count()), int(hms.seconds().count()),
            int(hms.subseconds().count())};
}

// Reads exactly `width` ASCII digits at `pos`.
bool digits(std::string_view s, std::size_t pos, std::size_t width, int& out)
{
    // Checked before any indexing, so a string that is too short fails here instead of reading
    // past its end.
    if (pos + width > s.size())
        return false;
    int v = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

std::optional<Timestamp> compose(const Fields& f)
{
    const year_month_day ymd{year{f.year}, month{unsigned(f.month)}, day{unsigned(f.day)}};
    // ok() rejects dates such as 2023-02-30. Only upper bounds are needed because digits never
    // yields a negative value. A leap second such as 23:59:60 is refused.
    if (!ymd.ok() || f.hour > 23 || f.minute > 59 || f.second > 59)
        return std::nullopt;
    // millis always come from exactly three digits, so they stay below 1000.
    return sys_days{ymd} + hours{f.hour} + minutes{f.minute} + seconds{f.second} + milliseconds{f.millis};
}

bool readDate(std::string_view s, Fields& f)
{
    return s.size() >= 10 && digits(s, 0, 4, f.year) && s[4] == '-' && digits(s, 5, 2, f.month)
        && s[7] == '-' && digits(s, 8, 2, f.day);
}

} // namespace

std::string formatDatabaseTimestamp(Timestamp t)
{
    const Fields f = split(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", f.year, f.month, f.day,
                  f.hour, f.minute, f.second, f.millis);
    return buf;
}

std::optional<Timestamp> parseDatabaseTimestamp(std::string_view s)
{
    Fields f;
    if (!readDate(s, f))
        return std::nullopt;
    // Each length is one prefix form. Fields not read keep their zero defaults, so "2024-03-05"
    // gives midnight.
    if (s.size() == 10)
        return compose(f);
    if (s.size() < 16 || s[10] != ' ' || !digits(s, 11, 2, f.hour) || s[13] != ':'
        || !digits(s, 14, 2, f.minute))
        return std::nullopt;
    if (s.size() == 16)
        return compose(f);
    if (s.size() < 19 || s[16] != ':' || !digits(s, 17, 2, f.second))
        return std::nullopt;
    if (s.size() == 19)
        return compose(f);
    // The fraction must be exactly three digits: ".5" and ".5000" are both refused.
    if (s.size() == 23 && s[19] == '.' && digits(s, 20, 3, f.millis))
        return compose(f);
    return std::nullopt;
}

std::string formatIso8601Seconds(Timestamp t)
{
    // The milliseconds are dropped before splitting, so 14:07:09.999 prints as 14:07:09.
    const Fields f = split(floor<seconds>(t));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", f.year, f.month, f.day, f.hour,
                  f.minute, f.second);
    return buf;
}

std::optional<Timestamp> parseIso8601Seconds(std::string_view s)
{
    Fields f;
    // The exact length of 20 refuses fractions and any offset other than Z.
    if (s.size() != 20 || !readDate(s, f) || s[10] != 'T' || !digits(s, 11, 2, f.hour)
        || s[13] != ':' || !digits(s, 14, 2, f.minute) || s[16] != ':'
        || !digits(s, 17, 2, f.second) || s[19] != 'Z')
        return std::nullopt;
    return compose(f);
}

std::optional<Timestamp> fromSecondsSince1970(double s)
{
    // Years 0001 to 9999, the span every stored text form can hold; outside
    // it (or NaN) the number is no time we ever wrote.
    constexpr double earliest = -62135596800.0; // 0001-01-01
    constexpr double latest = 253402300800.0;   // 10000-01-01
    // Written as a negated range test because every comparison with NaN is false, so NaN fails
    // here along with infinities.
    if (!(s >= earliest && s < latest))
        return std::nullopt;
    // Rounds to the nearest millisecond: 1.5 gives 1500 ms.
    return Timestamp{milliseconds{static_cast<long long>(std::llround(s * 1000.0))}};
}

double secondsSince1970(Timestamp t)
{
    return static_cast<double>(t.time_since_epoch().count()) / 1000.0;
}

} // namespace quillvane
