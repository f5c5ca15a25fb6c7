/*
 * Turns the distance between a time and now into a translated phrase such as "in 5 days" or "3
 * months ago". relativeTimeText picks the largest unit the distance reaches and counts it. It then
 * chooses among the past form, the future form and, in the named style, "now" or the words for one
 * unit away. Every text goes through the "RelativeTimeText" translation context, so plural forms
 * follow the language.
 */
#include "models/RelativeTimeText.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

namespace quillvane {

namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

enum class Unit { second, minute, hour, day, week, month, year };

// Each %n text lets translate pick the language's plural form for the count.
QString past(Unit unit, int n)
{
    switch (unit) {
    case Unit::second: return QCoreApplication::translate("RelativeTimeText", "%n seconds ago", nullptr, n);
    case Unit::minute: return QCoreApplication::translate("RelativeTimeText", "%n minutes ago", nullptr, n);
    case Unit::hour: return QCoreApplication::translate("RelativeTimeText", "%n hours ago", nullptr, n);
    case Unit::day: return QCoreApplication::translate("RelativeTimeText", "%n days ago", nullptr, n);
    case Unit::week: return QCoreApplication::translate("RelativeTimeText", "%n weeks ago", nullptr, n);
    case Unit::month: return QCoreApplication::translate("RelativeTimeText", "%n months ago", nullptr, n);
    case Unit::year: return QCoreApplication::translate("RelativeTimeText", "%n years ago", nullptr, n);
    }
    return {};
}

QString future(Unit unit, int n)
{
    switch (unit) {
    case Unit::second: return QCoreApplication::translate("RelativeTimeText", "in %n seconds", nullptr, n);
    case Unit::minute: return QCoreApplication::translate("RelativeTimeText", "in %n minutes", nullptr, n);
    case Unit::hour: return QCoreApplication::translate("RelativeTimeText", "in %n hours", nullptr, n);
    case Unit::day: return QCoreApplication::translate("RelativeTimeText", "in %n days", nullptr, n);
    case Unit::week: return QCoreApplication::translate("RelativeTimeText", "in %n weeks", nullptr, n);
    case Unit::month: return QCoreApplication::translate("RelativeTimeText", "in %n months", nullptr, n);
    case Unit::year: return QCoreApplication::translate("RelativeTimeText", "in %n years", nullptr, n);
    }
    return {};
}

// "yesterday", "next week": the named style's words for one unit away.
QString named(Unit unit, bool isPast)
{
    switch (unit) {
    case Unit::day:
        return isPast ? QCoreApplication::translate("RelativeTimeText", "yesterday")
                      : QCoreApplication::translate("RelativeTimeText", "tomorrow");
    case Unit::week:
        return isPast ? QCoreApplication::translate("RelativeTimeText", "last week")
                      : QCoreApplication::translate("RelativeTimeText", "next week");
    case Unit::month:
        return isPast ? QCoreApplication::translate("RelativeTimeText", "last month")
                      : QCoreApplication::translate("RelativeTimeText", "next month");
    case Unit::year:
        return isPast ? QCoreApplication::translate("RelativeTimeText", "last year")
                      : QCoreApplication::translate("RelativeTimeText", "next year");
    // Seconds, minutes and hours have no named words; the empty result makes the caller fall back
    // to the numeric phrase.
    case Unit::second:
    case Unit::minute:
    case Unit::hour: break;
    }
    return {};
}

} // namespace

QString relativeTimeText(Timestamp time, Timestamp now, RelativeTimeStyle style)
{
    // A time equal to now counts as future. With a zero distance no step matches, so the unit
    // stays second and the count 0, giving "in 0 seconds", or "now" in the named style.
    const bool isPast = time < now;
    const milliseconds distance = isPast ? now - time : time - now;

    struct Step
    {
        Unit unit;
        milliseconds length;
    };
    // Largest first: the first unit the distance reaches is the one shown.
    static constexpr Step steps[] = {{Unit::year, days(365)}, {Unit::month, days(30)}, {Unit::week, days(7)},
        {Unit::day, days(1)}, {Unit::hour, hours(1)}, {Unit::minute, minutes(1)}, {Unit::second, seconds(1)}};
    // Any distance under one second keeps these defaults.
    Unit unit = Unit::second;
    std::int64_t count = 0;
    for (const Step& step : steps) {
        if (distance >= step.length) {
            unit = step.unit;
            // Months and years are counted in average lengths, so round
            // them: 89 days and a few hours are "3 months", not 2.
            const bool approximate = unit == Unit::month || unit == Unit::year;
            // The other units truncate, so 13 days and 23 hours is 1 week. Rounding examples: 44
            // days gives (44 + 15) / 30 = 1 month and 45 days gives 2. Because years start at 365
            // days, 345 to 364 days reads "12 months".
            count = approximate ? (distance + step.length / 2) / step.length : distance / step.length;
            break;
        }
    }

    if (style == RelativeTimeStyle::named) {
        // In the named style, anything under a minute is "now", in either direction.
        if (unit == Unit::second) {
            return QCoreApplication::translate("RelativeTimeText", "now");
        }
        // Only a count of exactly one day, week, month or year has a word: 30 to 44 days is "last
        // month" or "next month", while 2 days stays numeric.
        if (count == 1) {
            if (QString word = named(unit, isPast); !word.isEmpty()) {
                return word;
            }
        }
    }
    // The count is clamped to int's range because translate takes an int count.
    const int n = int(std::min<std::int64_t>(count, std::numeric_limits<int>::max()));
    return isPast ? past(unit, n) : future(unit, n);
}

} // namespace quillvane
