/*
 * Paints only the style's item panel (selection, focus, hover) for a row: the item's style options
 * are filled in, then text and icon are removed, so the subclass can draw its own content over it.
 */
#include "ui/PaintedRowDelegate.h"

#include <QApplication>

namespace quillvane {

void PaintedRowDelegate::paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);
}

} // namespace quillvane
