#include "models/DateTimeText.h"

#include <QRegularExpression>

namespace quillvane {

QString abbreviatedDateTimeText(const QDateTime& time, const QLocale& locale)
{
    QString dateFormat = locale.dateFormat(QLocale::LongFormat);
    // The weekday and the separator after (or before) it go.
    static const QRegularExpression weekday(QStringLiteral("\\s*[,]?\\s*d{4}\\s*[,]?\\s*"));
    dateFormat.replace(weekday, QString());
    dateFormat.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return locale.toString(time.date(), dateFormat.trimmed()) + QLatin1Char(' ')
        + locale.toString(time.time(), QLocale::ShortFormat);
}

} // namespace quillvane
