/*
 * Shows a secret string by drawing a QTextLayout it owns, with its own selection, copy and sizing
 * instead of a text widget, so the string sits only in m_text and, for multi-line text, in
 * m_shown. setText, clear and the destructor all go through release, which detaches the layout
 * before overwriting both buffers. Selection is two text positions, m_anchor and m_position. The
 * mouse and key handlers set them, and paintEvent, selectedText and copySelection read them.
 */
#include "ui/SecretTextView.h"

#include "common/SecretText.h"
#include "models/NamedColor.h"
#include "ui/WidgetStyle.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTextOption>

#include <cmath>

namespace quillvane {

namespace {

// Used only inside the frame: padding() returns zero margins when the view is unframed.
constexpr int horizontalPadding = 6;
constexpr int verticalPadding = 3;
constexpr qreal cornerRadius = 5;

} // namespace

SecretTextView::SecretTextView(QWidget* parent)
    : QWidget(parent)
{
    setFont(monospaceFont(font()));
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::IBeamCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

SecretTextView::~SecretTextView()
{
    release();
}

void SecretTextView::setText(QString text)
{
    // Release runs before the move, so the old text is overwritten rather than just dropped by the
    // assignment.
    release();
    m_text = std::move(text);
    relayout();
    updateGeometry();
    update();
}

void SecretTextView::clear()
{
    // No relayout is needed: release left the layout with empty text, so paint draws nothing and
    // heightForWidth measures one font line.
    release();
    updateGeometry();
    update();
}

void SecretTextView::release()
{
    // The layout lets go of its share first, so the wipe finds the buffers
    // ours alone.
    m_layout.clearLayout();
    m_layout.setText(QString());
    wipe(m_shown);
    wipe(m_text);
    // Positions are reset so no selection outlives the text it indexed.
    m_anchor = m_position = 0;
}

void SecretTextView::setFramed(bool framed)
{
    if (m_framed != framed) {
        m_framed = framed;
        // Framing changes the padding and so the line width, so the text is broken into lines
        // again.
        relayout();
        updateGeometry();
        update();
    }
}

void SecretTextView::setStruckOut(bool struckOut)
{
    if (m_struckOut != struckOut) {
        m_struckOut = struckOut;
        QFont struck = font();
        struck.setStrikeOut(struckOut);
        // Goes through setFont, so changeEvent's FontChange lays the text out again for the struck
        // font.
        setFont(struck);
    }
}

QString SecretTextView::selectedText() const
{
    // Anchor and position may come in either order: anchor 7 and position 3 give mid(3, 4).
    const int from = std::min(m_anchor, m_position);
    return m_text.mid(from, std::abs(m_position - m_anchor));
}

QMargins SecretTextView::padding() const
{
    return m_framed ? QMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding) : QMargins();
}

qreal SecretTextView::layOut(QTextLayout& layout, int width) const
{
    QTextOption option;
    // Keys and passwords have no spaces: wrap anywhere rather than clip.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFont(font());
    layout.setCacheEnabled(true);
    layout.beginLayout();
    const qreal lineWidth = std::max(width - padding().left() - padding().right(), 1);
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    // At least one font line tall, so an empty text still reserves a line.
    return std::max(height, qreal(fontMetrics().height()));
}

void SecretTextView::relayout()
{
    if (m_shown.isEmpty() && m_text.contains(QLatin1Char('\n'))) {
        // A text layout breaks lines only at the Unicode line separator:
        // a copy with those (overwritten with the text), one character for
        // one, so positions in it are positions in the text.
        m_shown = m_text;
        m_shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    }
    m_layout.setText(m_shown.isEmpty() ? m_text : m_shown);
    layOut(m_layout, width());
}

int SecretTextView::heightForWidth(int width) const
{
    // A separate probe keeps m_layout's lines intact. The probe shares the text's buffer through
    // QString, and its text is dropped afterwards so that extra share ends here.
    QTextLayout probe(m_layout.text());
    const int height = int(std::ceil(layOut(probe, width)));
    probe.setText(QString());
    return height + padding().top() + padding().bottom();
}

QSize SecretTextView::sizeHint() const
{
    // As wide as the longest line, within reason; narrower widths wrap.
    // (Measured on a layout sharing the text, not on a copy of it.)
    constexpr int widest = 480;
    QTextLayout probe(m_layout.text());
    layOut(probe, widest);
    qreal natural = 0;
    for (int i = 0; i < probe.lineCount(); ++i) {
        natural = std::max(natural, probe.lineAt(i).naturalTextWidth());
    }
    probe.setText(QString());
    // For example, a longest line of 200.3 px in a framed view gives 201 + 12 + 2 = 215, kept
    // between 40 and 480.
    const int width = std::clamp(int(std::ceil(natural)) + padding().left() + padding().right() + 2, 40, widest);
    return {width, heightForWidth(width)};
}

QSize SecretTextView::minimumSizeHint() const
{
    return {40, fontMetrics().height() + padding().top() + padding().bottom()};
}

void SecretTextView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width breaks the lines again; selection positions stay valid because the text is
    // unchanged.
    relayout();
}

void SecretTextView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        relayout();
        updateGeometry();
    }
}

void SecretTextView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_framed) {
        QColor border = color(NamedColor::yellow, palette());
        border.setAlphaF(0.8f);
        painter.setPen(QPen(border, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    }
    QList<QTextLayout::FormatRange> selections;
    if (m_anchor != m_position) {
        QTextLayout::FormatRange range;
        range.start = std::min(m_anchor, m_position);
        range.length = std::abs(m_position - m_anchor);
        range.format.setBackground(palette().color(QPalette::Highlight));
        range.format.setForeground(palette().color(QPalette::HighlightedText));
        selections << range;
    }
    painter.setPen(palette().color(QPalette::Text));
    // layOut placed the lines from the origin, so drawing is shifted by the padding, the same
    // offset positionAt removes.
    m_layout.draw(&painter, QPointF(padding().left(), padding().top()), selections);
}

int SecretTextView::positionAt(const QPoint& point) const
{
    const QPointF inText = QPointF(point) - QPointF(padding().left(), padding().top());
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        // The first line whose bottom lies below the point wins. A point past the last line maps
        // into the last line, and an empty layout yields 0.
        if (inText.y() < line.y() + line.height() || i == m_layout.lineCount() - 1) {
            return line.xToCursor(inText.x());
        }
    }
    return 0;
}

void SecretTextView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A press collapses the selection at the clicked position; dragging then moves only
        // m_position.
        m_anchor = m_position = positionAt(event->position().toPoint());
        update();
    }
}

void SecretTextView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        m_position = positionAt(event->position().toPoint());
        update();
    }
}

void SecretTextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        selectAll();
    }
}

void SecretTextView::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Copy) {
        copySelection();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void SecretTextView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("Copy"), this, &SecretTextView::copySelection);
    // Copy is disabled without a handler or a selection, matching copySelection's own early
    // return.
    copy->setEnabled(m_copyHandler && m_anchor != m_position);
    menu.addAction(tr("Select All"), this, &SecretTextView::selectAll);
    menu.exec(event->globalPos());
}

void SecretTextView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Losing focus to a popup, such as this context menu, keeps the selection for its Copy; any
    // other focus loss clears it.
    if (event->reason() != Qt::PopupFocusReason && m_anchor != m_position) {
        m_anchor = m_position = 0;
        update();
    }
}

void SecretTextView::selectAll()
{
    m_anchor = 0;
    // m_shown has one character per text character, so m_text's size is also the layout's end.
    m_position = int(m_text.size());
    update();
}

void SecretTextView::copySelection() const
{
    if (!m_copyHandler || m_anchor == m_position) {
        return;
    }
    QString selected = selectedText();
    // The QString copy of the selection is overwritten once converted, so only the SecretBytes
    // move on to the handler.
    SecretBytes bytes = toSecretBytes(selected);
    wipe(selected);
    m_copyHandler(std::move(bytes));
}

} // namespace quillvane
