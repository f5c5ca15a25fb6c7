#include "models/SymbolIconEngine.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

#include <algorithm>

namespace quillvane {

namespace {

// How faint a tinted symbol is drawn when disabled (the palette already
// gives untinted ones their disabled colour).
constexpr qreal disabledOpacity = 0.4;
// Enough for every size and mode one icon is drawn in.
constexpr std::size_t maxRendered = 16;

} // namespace

SymbolIconEngine::SymbolIconEngine(QByteArray svg, std::optional<QColor> tint)
    : m_svg(std::move(svg))
    , m_tint(std::move(tint))
{
}

QColor SymbolIconEngine::colorFor(QIcon::Mode mode) const
{
    if (m_tint) {
        QColor tint = *m_tint;
        if (mode == QIcon::Disabled) {
            tint.setAlphaF(tint.alphaF() * disabledOpacity);
        }
        return tint;
    }
    const QPalette palette = QGuiApplication::palette();
    switch (mode) {
    case QIcon::Disabled: return palette.color(QPalette::Disabled, QPalette::WindowText);
    case QIcon::Selected: return palette.color(QPalette::Active, QPalette::HighlightedText);
    case QIcon::Normal:
    case QIcon::Active: break;
    }
    return palette.color(QPalette::Active, QPalette::WindowText);
}

QPixmap SymbolIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State)
{
    if (size.isEmpty() || m_svg.isEmpty()) {
        return QPixmap();
    }
    const QColor color = colorFor(mode);
    const auto cacheKey = std::make_tuple(size.width(), size.height(), int(mode), color.rgba());
    if (const auto found = m_rendered.find(cacheKey); found != m_rendered.end()) {
        return found->second;
    }

    QByteArray svg = m_svg;
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    QPixmap rendered(size);
    rendered.fill(Qt::transparent);
    {
        QPainter painter(&rendered);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(color.alphaF());
        // The symbols are square: centred in whatever rectangle is asked for.
        const int side = std::min(size.width(), size.height());
        renderer.render(&painter, QRectF((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side));
    }
    if (m_rendered.size() >= maxRendered) {
        m_rendered.clear();
    }
    m_rendered.emplace(cacheKey, rendered);
    return rendered;
}

void SymbolIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap rendered = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
    rendered.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, rendered);
}

QSize SymbolIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    return size;
}

QIconEngine* SymbolIconEngine::clone() const
{
    return new SymbolIconEngine(m_svg, m_tint);
}

QString SymbolIconEngine::key() const
{
    return QStringLiteral("QuillvaneSymbol");
}

bool SymbolIconEngine::isNull()
{
    return m_svg.isEmpty();
}

} // namespace quillvane
