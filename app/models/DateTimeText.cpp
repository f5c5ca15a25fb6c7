#include "models/DateTimeText.h"

#include <QRegularExpression>

namespace quillvane {

QString abbreviatedDateText(const QDate& date, const QLocale& locale)
{
    QString dateFormat = locale.dateFormat(QLocale::LongFormat);
    // The weekday and the separator after (or before) it go.
    static const QRegularExpression weekday(QStringLiteral("\\s*[,]?\\s*d{4}\\s*[,]?\\s*"));
    dateFormat.replace(weekday, QString());
    dateFormat.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return locale.toString(date, dateFormat.trimmed());
}

QString abbreviatedDateTimeText(const QDateTime& time, const QLocale& locale)
{
    // Hour and minute only (some locales' short form has seconds).
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    timeFormat.remove(seconds);
    return abbreviatedDateText(time.date(), locale) + QLatin1Char(' ') + locale.toString(time.time(), timeFormat);
}

} // namespace quillvane
