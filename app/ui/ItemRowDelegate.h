#pragma once

#include "ui/PaintedRowDelegate.h"

namespace quillvane {

// Draws one row of the item list: the kind's symbol, the title with a
// yellow star for a favourite, below it the environment's dot and the
// subtitle (service, user name or kind, and when it was last used), and on
// the right how many recovery codes are left or when the item expires, in
// the colour that says how urgent it is.
class ItemRowDelegate : public PaintedRowDelegate
{
    Q_OBJECT

public:
    using PaintedRowDelegate::PaintedRowDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace quillvane
