/*
 * Shows a grid of hand-painted tiles, one per kind, and turns a click or key on a tile into
 * kindChosen, and Cancel into cancelled. The constructor fills the grid row by row with m_columns
 * columns. eventFilter uses the same index arithmetic to move focus with the arrow keys. Focusing
 * the chooser focuses the first tile.
 */
#include "ui/KindChooser.h"

#include "models/KindVocabulary.h"
#include "ui/WidgetStyle.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillvane {

namespace {

constexpr int tileIconSize = 28;
constexpr int tileIconFrame = 36;
constexpr int tileHeight = 92;
constexpr qreal tileRadius = 10;

// One kind: its picture in a frame above its name, on a rounded card that
// lights up under the mouse and shows keyboard focus with a ring.
class KindTile : public QAbstractButton
{
public:
    KindTile(SecretKind kind, QWidget* parent)
        : QAbstractButton(parent)
        , m_symbol(kindSymbol(kind))
    {
        setText(kindSingularTitle(kind));
        setAccessibleName(kindSingularTitle(kind));
        // StrongFocus lets Tab and clicks focus a tile; WA_Hover makes the pointer's entry and
        // exit repaint it, which underMouse needs.
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setMinimumSize(KindChooser::minimumTileWidth, tileHeight);
        // Tiles widen with the grid but keep their 92-pixel height.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {KindChooser::minimumTileWidth, tileHeight}; }

protected:
    // The fill is strongest while pressed, lighter under the pointer, and plain otherwise.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& colors = palette();
        QColor fill = colors.color(QPalette::Base);
        if (isDown()) {
            fill = colors.color(QPalette::Highlight);
            fill.setAlphaF(0.25f);
        } else if (underMouse()) {
            fill = colors.color(QPalette::Highlight);
            fill.setAlphaF(0.12f);
        }
        const bool focused = hasFocus();
        const QColor border = colors.color(focused ? QPalette::Highlight : QPalette::Mid);
        painter.setPen(QPen(border, focused ? 2 : 1));
        painter.setBrush(fill);
        // Inset by half the pen width (1 for the 2-pixel focus ring, 0.5 otherwise) so the stroke
        // stays inside the widget.
        const qreal inset = focused ? 1 : 0.5;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), tileRadius, tileRadius);

        const int top = 14;
        // A 36-pixel frame centred 14 pixels from the top, with the 28-pixel icon centred in it.
        const QRect frame((width() - tileIconFrame) / 2, top, tileIconFrame, tileIconFrame);
        const QRect icon(frame.center() - QPoint(tileIconSize / 2, tileIconSize / 2), QSize(tileIconSize, tileIconSize));
        symbolIcon(m_symbol).paint(&painter, icon);
        painter.setFont(scaledFont(font(), 1.0, true));
        painter.setPen(colors.color(QPalette::Text));
        // The name wraps below the frame, with 6 pixels on each side.
        painter.drawText(QRect(6, frame.bottom() + 6, width() - 12, height() - frame.bottom() - 12),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
    }

private:
    Symbol m_symbol;
};

} // namespace

KindChooser::KindChooser(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);

    auto* title = new QLabel(tr("New Item"), this);
    title->setFont(scaledFont(font(), 1.45, true));
    layout->addWidget(title);

    auto* grid = new QGridLayout;
    grid->setSpacing(spacing);
    for (const SecretKind kind : allSecretKinds) {
        auto* tile = new KindTile(kind, this);
        const std::string_view raw = rawValue(kind);
        // Each tile is named "kind:" followed by its kind's raw value.
        tile->setObjectName(QStringLiteral("kind:") + QString::fromLatin1(raw.data(), qsizetype(raw.size())));
        // The tile's index is the number of tiles so far. Example: with 3 columns, the fifth tile
        // (index 4) goes to row 1, column 1.
        const int index = int(m_tiles.size());
        grid->addWidget(tile, index / m_columns, index % m_columns);
        // Lets the chooser see the tiles' key presses.
        tile->installEventFilter(this);
        connect(tile, &QAbstractButton::clicked, this, [this, kind] { emit kindChosen(kind); });
        m_tiles.push_back(tile);
    }
    layout->addLayout(grid);
    layout->addStretch(1);

    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    footer->addWidget(cancel);
    layout->addLayout(footer);
    connect(cancel, &QPushButton::clicked, this, &KindChooser::cancelled);
    setFocusProxy(m_tiles.front());
}

bool KindChooser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    // Keys on anything but a tile pass through.
    const auto found = std::find(m_tiles.begin(), m_tiles.end(), watched);
    if (found == m_tiles.end()) {
        return QWidget::eventFilter(watched, event);
    }
    const int index = int(found - m_tiles.begin());
    int next = index;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    // Left and Right step through the flat order, so Left from index 3 with 3 columns goes to
    // index 2, the end of the row above.
    case Qt::Key_Left: next = index - 1; break;
    case Qt::Key_Right: next = index + 1; break;
    case Qt::Key_Up: next = index - m_columns; break;
    case Qt::Key_Down: next = index + m_columns; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        (*found)->click();
        return true;
    // Other keys, Space among them, reach the tile itself.
    default: return QWidget::eventFilter(watched, event);
    }
    // A move off the grid, such as Up from index 1 to -2, leaves focus where it is but still
    // consumes the key.
    if (next >= 0 && next < int(m_tiles.size())) {
        m_tiles[std::size_t(next)]->setFocus(Qt::TabFocusReason);
    }
    return true;
}

} // namespace quillvane
