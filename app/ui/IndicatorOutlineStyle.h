#pragma once

#include <QProxyStyle>

namespace quillvane {

// Fusion with an outline on check boxes and radio buttons that stays
// visible on a dark palette: Fusion draws it a shade darker than the
// window, which on a dark window is all but the field's own colour.
class IndicatorOutlineStyle : public QProxyStyle
{
    Q_OBJECT

public:
    IndicatorOutlineStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

} // namespace quillvane
