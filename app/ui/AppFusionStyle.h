#pragma once

#include <QProxyStyle>

namespace quillvane {

// Fusion as the light and dark themes draw it:
// - an outline on check boxes and radio buttons that stays visible on a
//   dark palette (Fusion draws it a shade darker than the window, which on
//   a dark window is all but the field's own colour);
// - no icons on a dialog's standard buttons: only Cancel is a standard one
//   in most of our dialogs, and it alone carried an icon beside buttons
//   without.
class AppFusionStyle : public QProxyStyle
{
    Q_OBJECT

public:
    AppFusionStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

} // namespace quillvane
