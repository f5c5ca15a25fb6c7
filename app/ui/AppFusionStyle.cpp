/*
 * Wraps Fusion in a proxy style. drawPrimitive lets Fusion draw first and then, on a dark palette,
 * strokes a lighter outline over check box and radio indicators; styleHint turns off icons on
 * dialog buttons.
 */
#include "ui/AppFusionStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace quillvane {

AppFusionStyle::AppFusionStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void AppFusionStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    const bool indicator = element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton;
    // A window lightness below 128 marks a dark palette. Light palettes and every other element
    // return untouched.
    if (!indicator || option->palette.color(QPalette::Window).lightness() >= 128) {
        return;
    }
    // The light palette's outline is left as Fusion draws it.
    QColor outline = option->palette.color(QPalette::WindowText);
    outline.setAlphaF(option->state & State_Enabled ? 0.45F : 0.2F);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(outline, 1));
    painter->setBrush(Qt::NoBrush);
    // Insetting by half a pixel puts the 1-pixel pen on pixel centres, so the line stays sharp and
    // inside the rect; the circle is inset one pixel more.
    const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (element == PE_IndicatorCheckBox) {
        painter->drawRoundedRect(box, 1, 1);
    } else {
        painter->drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter->restore();
}

int AppFusionStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* returnData) const
{
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
        return 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace quillvane
