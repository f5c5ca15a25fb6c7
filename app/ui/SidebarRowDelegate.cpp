/*
 * Paints the sidebar model's rows according to their kind. Headers are small bold secondary text
 * and spacers are empty gaps. An entry gets a background, a tinted symbol, a title and an optional
 * count on the right. sizeHint gives each kind its height, and paint reads everything through
 * SidebarListModel's roles, so the view's model must be a SidebarListModel.
 */
#include "ui/SidebarRowDelegate.h"

#include "models/NamedColor.h"
#include "models/SymbolIcons.h"
#include "ui/SidebarListModel.h"
#include "ui/WidgetStyle.h"

#include <QLocale>
#include <QPainter>

namespace quillvane {

namespace {

// Sizes are in pixels. rowHeight is a floor that larger fonts raise.
constexpr int rowHeight = 28;
constexpr int headerHeight = 30;
constexpr int spacerHeight = 10;
constexpr int padding = 10;
constexpr int symbolSize = 16;
constexpr int gap = 8;
constexpr int badgePadding = 6;

} // namespace

QSize SidebarRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto kind = SidebarListModel::RowKind(index.data(SidebarListModel::RowKindRole).toInt());
    // Example: a font 17 px high gives max(28, 25) = 28; a font 24 px high gives 32.
    const int height = kind == SidebarListModel::RowKind::header ? headerHeight
                     : kind == SidebarListModel::RowKind::spacer ? spacerHeight
                                                                  : std::max(rowHeight, option.fontMetrics.height() + 8);
    // 180 is used when the option has no width yet.
    return {option.rect.width() > 0 ? option.rect.width() : 180, height};
}

void SidebarRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto kind = SidebarListModel::RowKind(index.data(SidebarListModel::RowKindRole).toInt());
    const QPalette& colors = option.palette;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    if (kind == SidebarListModel::RowKind::header) {
        const QFont font = scaledFont(option.font, 0.85, true);
        painter->setFont(font);
        painter->setPen(color(NamedColor::secondary, colors));
        // Bottom-aligned and lifted 4 px, so the header sits just above the entries it introduces.
        const QRect text = option.rect.adjusted(padding, 0, -padding, -4);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom,
                          QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        // Each early return restores the painter state saved above.
        painter->restore();
        return;
    }
    if (kind == SidebarListModel::RowKind::spacer) {
        painter->restore();
        return;
    }

    // Headers and spacers return before this, so only entries get a background.
    paintBackground(painter, option, index);

    const bool selected = option.state & QStyle::State_Selected;
    const QColor textColor = colors.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QVariant tint = index.data(SidebarListModel::TintRole);
    // On a selected row the symbol takes the highlighted text colour instead of its tint, so it
    // stays visible on the highlight.
    const QColor symbolColor
        = selected ? textColor : color(tint.isValid() ? NamedColor(tint.toInt()) : NamedColor::secondary, colors);
    const QRect rect = option.rect.adjusted(padding, 0, -padding, 0);
    const auto symbol = Symbol(index.data(SidebarListModel::SymbolRole).toInt());
    symbolIcon(symbol, symbolColor)
        .paint(painter, QRect(rect.left(), rect.center().y() - symbolSize / 2 + 1, symbolSize, symbolSize));

    int right = rect.right();
    const QVariant count = index.data(SidebarListModel::CountRole);
    if (count.isValid()) {
        const QFont font = scaledFont(option.font, 0.85);
        const QFontMetrics metrics(font);
        const QString text = QLocale().toString(count.toLongLong());
        // On a selected row the count is drawn as plain text, without the orange badge.
        const bool badge = index.data(SidebarListModel::BadgeRole).toBool() && !selected;
        const int textWidth = metrics.horizontalAdvance(text);
        // The badge is at least as wide as it is tall, so one digit gives a circle. With a font 20
        // px high and a 7 px digit, width is max(19, 22) = 22, equal to the box height, and a
        // radius of 11 rounds it fully.
        const int width = badge ? std::max(textWidth + 2 * badgePadding, metrics.height() + 2) : textWidth;
        const QRect box(right - width + 1, rect.center().y() - metrics.height() / 2 - 1, width, metrics.height() + 2);
        if (badge) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(color(NamedColor::orange, colors));
            painter->drawRoundedRect(box, box.height() / 2.0, box.height() / 2.0);
        }
        painter->setFont(font);
        painter->setPen(badge ? QColor(Qt::white) : selected ? textColor : color(NamedColor::secondary, colors));
        painter->drawText(box, Qt::AlignCenter, text);
        // The title stops gap pixels before the count.
        right = box.left() - gap;
    }

    const int left = rect.left() + symbolSize + gap;
    painter->setFont(option.font);
    painter->setPen(textColor);
    // Clamped at 0 for rows too narrow to hold both the symbol and the count.
    const QRect title(left, option.rect.top(), std::max(0, right - left), option.rect.height());
    painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, title.width()));
    painter->restore();
}

} // namespace quillvane
