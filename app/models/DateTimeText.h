#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace quillvane {

// A date and time with the month abbreviated, in the locale's own order:
// "Jan 31, 2025 9:05 AM", "31 thg 1, 2025 09:05". Built from the locale's
// long date format without the weekday, and its short time format.
QString abbreviatedDateTimeText(const QDateTime& time, const QLocale& locale = QLocale());

} // namespace quillvane
