/*
 * Gives the item screens their shared fonts, label tints, icon buttons and local times through
 * free functions that keep no state, so each call stands alone and can come in any order. Each
 * function either returns a new object or changes the widget passed in.
 */
#include "ui/WidgetStyle.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QLabel>
#include <QToolButton>

namespace quillvane {

QFont monospaceFont(const QFont& base)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Only the point size comes from base; the family, weight and style stay those of the system's
    // fixed-pitch font.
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
    // The tone is resolved against a copy of the label's own palette and written back, so the
    // label's other colour roles stay as they were.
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

QDateTime localDateTime(Timestamp time)
{
    // The Timestamp's count is taken as milliseconds since the epoch, then moved into the local
    // time zone.
    return QDateTime::fromMSecsSinceEpoch(time.time_since_epoch().count()).toLocalTime();
}

} // namespace quillvane
