#include "ui/WidgetStyle.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QToolButton>

namespace quillvane {

namespace {

QDateTime localDateTime(Timestamp time)
{
    return QDateTime::fromMSecsSinceEpoch(time.time_since_epoch().count()).toLocalTime();
}

// The locale's long date pattern without the weekday and with the month
// abbreviated: "dddd, MMMM d, yyyy" becomes "MMM d, yyyy", Vietnamese
// "dddd, d MMMM, yyyy" becomes "d MMM, yyyy".
QString abbreviatedDatePattern(const QLocale& locale)
{
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("d{4}[,.]?\\s*"));
    pattern.remove(weekday);
    pattern.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return pattern.trimmed();
}

} // namespace

QFont monospaceFont(const QFont& base)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(base.pointSizeF());
    return font;
}

QFont scaledFont(const QFont& base, qreal factor, bool bold)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * factor);
    font.setBold(bold);
    return font;
}

void setTextTone(QLabel* label, NamedColor tone)
{
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, color(tone, colors));
    label->setPalette(colors);
}

QToolButton* iconButton(Symbol symbol, const QString& help, const QString& accessibleName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(symbolIcon(symbol));
    button->setToolTip(help);
    button->setAccessibleName(accessibleName);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QString abbreviatedDate(Timestamp time)
{
    const QLocale locale;
    return locale.toString(localDateTime(time).date(), abbreviatedDatePattern(locale));
}

QString abbreviatedDateAndTime(Timestamp time)
{
    const QLocale locale;
    const QDateTime local = localDateTime(time);
    return QStringLiteral("%1, %2").arg(locale.toString(local.date(), abbreviatedDatePattern(locale)),
                                        locale.toString(local.time(), QLocale::ShortFormat));
}

} // namespace quillvane
