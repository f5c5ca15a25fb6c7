#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace quillvane {

// A date and time with the month abbreviated, in the locale's own order:
// "Jan 31, 2025 9:05 AM", "31 thg 1, 2025 09:05". Built from the locale's
// long date format without the weekday, and its short time format without
// seconds.
QString abbreviatedDateTimeText(const QDateTime& time, const QLocale& locale = QLocale());
// The date alone the same way: "Jan 31, 2025", "31 thg 1, 2025".
QString abbreviatedDateText(const QDate& date, const QLocale& locale = QLocale());

} // namespace quillvane
