#pragma once

#include "models/SymbolIcons.h"

#include <QColor>
#include <QWidget>

namespace quillvane {

// One symbol drawn at a fixed size: in a given colour, or in the palette's
// secondary text colour when none is given (so it follows the theme). It
// is painted at paint time, sharp at any device pixel ratio.
class SymbolLabel : public QWidget
{
    Q_OBJECT

public:
    explicit SymbolLabel(Symbol symbol, int size, QWidget* parent = nullptr);

    Symbol symbol() const { return m_symbol; }
    void setSymbol(Symbol symbol);
    // An invalid colour means the secondary text colour.
    void setColor(const QColor& color);

    QSize sizeHint() const override { return {m_size, m_size}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Symbol m_symbol;
    int m_size;
    QColor m_color;
};

} // namespace quillvane
