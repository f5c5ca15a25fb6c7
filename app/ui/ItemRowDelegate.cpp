/*
 * Draws each item row by hand from the model's roles and gives every row the height of two text
 * lines. paint works from both ends: the kind's symbol sits in a fixed frame on the left, then the
 * status label is placed against the right edge, and the title and subtitle are elided into
 * whatever width is left between them. Colours depend on selection: a selected row uses the
 * highlighted-text colour for everything.
 */
#include "ui/ItemRowDelegate.h"

#include "models/ItemListModel.h"
#include "models/KindVocabulary.h"
#include "models/NamedColor.h"
#include "models/SymbolIcons.h"
#include "ui/WidgetStyle.h"

#include <QPainter>

namespace quillvane {

namespace {

constexpr int verticalPadding = 6;
constexpr int leftPadding = 6;
constexpr int rightPadding = 10;
constexpr int symbolFrameWidth = 28;
constexpr int symbolSize = 20;
constexpr int spacing = 10;
constexpr int lineSpacing = 2;
constexpr int starSize = 11;
constexpr int dotSize = 7;
constexpr int inlineSpacing = 4;
constexpr qreal captionScale = 0.88;
constexpr qreal smallCaptionScale = 0.82;

} // namespace

QSize ItemRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Two paddings, the title line, the line gap and one caption line at 0.88 scale. Example: a
    // title height of 17 and a caption height of 15 give 6*2 + 17 + 2 + 15 = 46.
    const int height = verticalPadding * 2 + option.fontMetrics.height() + lineSpacing
                     + QFontMetrics(scaledFont(option.font, captionScale)).height();
    // Falls back to a width of 300 when the option has no width yet.
    return {option.rect.width() > 0 ? option.rect.width() : 300, height};
}

void ItemRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    paintBackground(painter, option, index);

    const QPalette& colors = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    const QColor primary = colors.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // In a selected row, secondary text is the highlighted-text colour at 80% opacity, so it stays
    // readable on the highlight.
    QColor secondary = selected ? primary : color(NamedColor::secondary, colors);
    if (selected) {
        secondary.setAlphaF(0.8f);
    }
    const QRect rect = option.rect;

    // The kind's symbol, centred in its frame.
    const auto kind = SecretKind(index.data(ItemListModel::KindRole).toInt());
    // The frame starts 6 pixels in, is 28 wide and spans the row's full height. The 20-pixel
    // symbol is centred in it, then shifted one pixel right and down.
    const QRect frame(rect.left() + leftPadding, rect.top(), symbolFrameWidth, rect.height());
    symbolIcon(kindSymbol(kind), secondary)
        .paint(painter, QRect(frame.center().x() - symbolSize / 2 + 1, frame.center().y() - symbolSize / 2 + 1,
                              symbolSize, symbolSize));

    // The trailing label first: the texts take what is left.
    int right = rect.right() - rightPadding;
    // Placed first, so it moves `right` leftward. Example: with rect.right() 399 and a status 60
    // wide, the text fills 329–389, and `right` becomes 389 - 60 - 10 = 319.
    const QString status = index.data(ItemListModel::StatusTextRole).toString();
    if (!status.isEmpty()) {
        const QFont font = scaledFont(option.font, smallCaptionScale);
        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(status);
        const QVariant tone = index.data(ItemListModel::StatusColorRole);
        painter->setFont(font);
        // Selected rows use the primary colour; otherwise the model's tone if it gives one, else
        // the secondary colour.
        painter->setPen(selected ? primary : tone.isValid() ? tone.value<QColor>() : secondary);
        painter->drawText(QRect(right - width, rect.top(), width + 1, rect.height()), Qt::AlignRight | Qt::AlignVCenter,
                          status);
        right -= width + spacing;
    }

    const int left = frame.right() + 1 + spacing;
    const QFontMetrics titleMetrics = option.fontMetrics;
    const QFont caption = scaledFont(option.font, captionScale);
    const QFontMetrics captionMetrics(caption);
    // Centres the two lines together in the row.
    int top = rect.top() + (rect.height() - titleMetrics.height() - lineSpacing - captionMetrics.height()) / 2;

    // Title, and the star of a favourite right after it.
    const bool favorite = index.data(ItemListModel::FavoriteRole).toBool();
    // Leaves room for the star after the title, and is clamped at zero so a very narrow row elides
    // the title to nothing rather than getting a negative width.
    const int titleRoom = std::max(0, right - left - (favorite ? starSize + inlineSpacing : 0));
    const QString title = titleMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, titleRoom);
    painter->setFont(option.font);
    painter->setPen(primary);
    // Not clipped to the line: an underscore hangs below the font's descent.
    painter->drawText(QRect(left, top, titleRoom, titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, title);
    if (favorite) {
        // The star follows the elided title's real width, not the end of the room.
        const int x = left + titleMetrics.horizontalAdvance(title) + inlineSpacing;
        symbolIcon(Symbol::starFill, color(NamedColor::yellow, colors))
            .paint(painter, QRect(x, top + (titleMetrics.height() - starSize) / 2, starSize, starSize));
    }

    // The environment's dot and the subtitle.
    top += titleMetrics.height() + lineSpacing;
    int x = left;
    const QVariant environment = index.data(ItemListModel::EnvironmentColorRole);
    // The dot is drawn only when the model gives a colour; the subtitle then starts 7 + 4 = 11
    // pixels further right.
    if (environment.isValid()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(environment.value<QColor>());
        painter->drawEllipse(QRect(x, top + (captionMetrics.height() - dotSize) / 2, dotSize, dotSize));
        x += dotSize + inlineSpacing;
    }
    const int subtitleRoom = std::max(0, right - x);
    painter->setFont(caption);
    painter->setPen(secondary);
    painter->drawText(
        QRect(x, top, subtitleRoom, captionMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
        captionMetrics.elidedText(index.data(ItemListModel::SubtitleRole).toString(), Qt::ElideRight, subtitleRoom));
    // Undoes the font, pen, brush and render hint set since the save at the top.
    painter->restore();
}

} // namespace quillvane
