/*
 * A hand-painted quick-search result row. setItem copies the symbol, title, caption and
 * environment it draws out of a SecretItem. paintEvent lays out left to right: the kind's icon in
 * a fixed frame, then a title and caption column. An optional environment dot sits at the right
 * edge, and both texts are elided to the width left over. Selection comes from outside through
 * setHighlighted; hover and click are only emitted.
 */
#include "ui/QuickSearchRow.h"

#include "models/EnvironmentVocabulary.h"
#include "models/KindVocabulary.h"
#include "models/NamedColor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStringList>

namespace quillvane {

namespace {

// Pixel metrics shared by sizeHint and paintEvent.
constexpr int padding = 10;
constexpr int iconFrameWidth = 22;
constexpr int iconSize = 16;
constexpr int gap = 6;
constexpr int dotSize = 7;
constexpr int cornerRadius = 6;

} // namespace

QuickSearchRow::QuickSearchRow(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void QuickSearchRow::setItem(const SecretItem& item)
{
    m_symbol = kindSymbol(item.kind);
    m_title = QString::fromStdString(item.title);
    m_caption = captionOf(item);
    m_environment = item.environment;
    update();
}

void QuickSearchRow::setHighlighted(bool highlighted)
{
    // Repaints only on a real change.
    if (m_highlighted != highlighted) {
        m_highlighted = highlighted;
        update();
    }
}

QString QuickSearchRow::captionOf(const SecretItem& item)
{
    QStringList parts;
    for (const auto* field : {&item.service, &item.username}) {
        // Service and user name are optional strings: unset and empty ones are skipped. Service
        // "db" with an empty user gives "db"; both absent give an empty caption.
        if (*field && !(*field)->empty()) {
            parts << QString::fromStdString(**field);
        }
    }
    return parts.join(QStringLiteral(" · "));
}

QFont QuickSearchRow::captionFont(const QFont& base)
{
    QFont font = base;
    // 85 % of the base point size: 12 pt becomes 10.2 pt.
    font.setPointSizeF(base.pointSizeF() * 0.85);
    return font;
}

QSize QuickSearchRow::sizeHint() const
{
    // Room for a title line, a 1 px gap and a caption line between the paddings, reserved even
    // when a row has no caption. Width: 2 × 10 + 22 + 6 + 200 = 248.
    const int height = padding + fontMetrics().height() + 1 + QFontMetrics(captionFont(font())).height() + padding;
    return {padding * 2 + iconFrameWidth + gap + 200, height};
}

void QuickSearchRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    if (m_highlighted) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.color(QPalette::Highlight));
        painter.drawRoundedRect(rect(), cornerRadius, cornerRadius);
    }

    // The kind's symbol in white on the highlight, else in the secondary colour.
    const QRect iconFrame(padding, 0, iconFrameWidth, height());
    const QColor symbolColor =
        m_highlighted ? colors.color(QPalette::HighlightedText) : color(NamedColor::secondary, colors);
    symbolIcon(m_symbol, symbolColor)
        .paint(&painter,
               QRect(QPoint(0, 0), QSize(iconSize, iconSize))
                   .translated(iconFrame.center() - QPoint(iconSize / 2, iconSize / 2)));

    int right = width() - padding;
    if (m_environment) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(environmentColor(*m_environment));
        painter.drawEllipse(QRect(right - dotSize, (height() - dotSize) / 2, dotSize, dotSize));
        // The text's right limit moves left past the dot and its gap.
        right -= dotSize + gap;
    }

    const int left = padding + iconFrameWidth + gap;
    // Clamped to 0, so a very narrow row elides to nothing instead of getting a negative width.
    const int textWidth = std::max(0, right - left);
    const QFontMetrics titleMetrics = fontMetrics();
    const QFont smallFont = captionFont(font());
    const QFontMetrics captionMetrics(smallFont);
    // The text block is centred vertically; without a caption only the title's height counts, so a
    // lone title sits in the middle.
    const int textHeight = titleMetrics.height() + (m_caption.isEmpty() ? 0 : 1 + captionMetrics.height());
    int top = (height() - textHeight) / 2;

    painter.setPen(colors.color(m_highlighted ? QPalette::HighlightedText : QPalette::Text));
    // Not clipped to the line: an underscore hangs below the font's descent.
    painter.drawText(QRect(left, top, textWidth, titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                     titleMetrics.elidedText(m_title, Qt::ElideRight, textWidth));
    if (m_caption.isEmpty()) {
        return;
    }
    top += titleMetrics.height() + 1;
    QColor captionColor =
        m_highlighted ? colors.color(QPalette::HighlightedText) : color(NamedColor::secondary, colors);
    if (m_highlighted) {
        // On the highlight the caption is slightly fainter than the title.
        captionColor.setAlphaF(0.85f);
    }
    painter.setFont(smallFont);
    painter.setPen(captionColor);
    painter.drawText(QRect(left, top, textWidth, captionMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                     captionMetrics.elidedText(m_caption, Qt::ElideRight, textWidth));
}

void QuickSearchRow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    emit hovered();
}

void QuickSearchRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release inside the row counts, so pressing and dragging off it does not click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

} // namespace quillvane
