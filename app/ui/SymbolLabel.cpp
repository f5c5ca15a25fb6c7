/*
 * Paints one symbol icon, square and centred in the widget, in a chosen colour or the palette's
 * secondary colour; the setters repaint only on a real change.
 */
#include "ui/SymbolLabel.h"

#include "models/NamedColor.h"

#include <QPainter>

namespace quillvane {

SymbolLabel::SymbolLabel(Symbol symbol, int size, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A picture beside a text says nothing more to a screen reader.
    setAccessibleName(QString());
}

void SymbolLabel::setSymbol(Symbol symbol)
{
    if (symbol != m_symbol) {
        m_symbol = symbol;
        update();
    }
}

void SymbolLabel::setColor(const QColor& color)
{
    if (color != m_color) {
        m_color = color;
        update();
    }
}

void SymbolLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor tint = m_color.isValid() ? m_color : color(NamedColor::secondary, palette());
    const QRect square(QPoint(0, 0), QSize(m_size, m_size));
    // The square's centre is moved onto the widget's: a 12-pixel symbol in a 12 by 20 widget is
    // drawn from y = 4.
    symbolIcon(m_symbol, tint).paint(&painter, square.translated(rect().center() - square.center()));
}

} // namespace quillvane
