#pragma once

#include <QStyledItemDelegate>

namespace quillvane {

// A delegate that draws its rows' content itself, over the style's own
// row background (selection, focus, hover), so painted lists still look
// like the desktop's.
class PaintedRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void paintBackground(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

} // namespace quillvane
