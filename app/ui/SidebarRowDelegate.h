#pragma once

#include "ui/PaintedRowDelegate.h"

namespace quillvane {

// Draws the sidebar's rows: an entry's symbol (in its tint, or the text
// colour when selected), its title and its count on the right, the count
// of "Expiring Soon" in an orange capsule unless the row is selected; a
// group header in small secondary type; a spacer as empty room.
class SidebarRowDelegate : public PaintedRowDelegate
{
    Q_OBJECT

public:
    using PaintedRowDelegate::PaintedRowDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace quillvane
