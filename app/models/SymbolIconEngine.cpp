/*
 * Draws a bundled SVG symbol in one colour at the exact pixel size requested. colorFor picks the
 * colour from the tint or the current palette. pixmap renders at that colour, or returns a
 * rendering already in QPixmapCache. paint scales the requested rectangle by the device's pixel
 * ratio before asking pixmap.
 */
#include "models/SymbolIconEngine.h"

#include <QFile>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <algorithm>

namespace quillvane {

namespace {

// How faint a tinted symbol is drawn when disabled (the palette already
// gives untinted ones their disabled colour).
constexpr qreal disabledOpacity = 0.4;

} // namespace

SymbolIconEngine::SymbolIconEngine(QString resource, std::optional<QColor> tint)
    : m_resource(std::move(resource))
    , m_tint(std::move(tint))
{
}

QColor SymbolIconEngine::colorFor(QIcon::Mode mode) const
{
    // A tint overrides the palette in every mode. Disabled only scales its alpha: an opaque tint
    // (alpha 1.0) is drawn at 0.4.
    if (m_tint) {
        QColor tint = *m_tint;
        if (mode == QIcon::Disabled) {
            tint.setAlphaF(tint.alphaF() * disabledOpacity);
        }
        return tint;
    }
    // The palette is read on each call instead of being stored, which is how a theme change
    // reaches the next drawing.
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
    if (size.isEmpty()) {
        return QPixmap();
    }
    const QColor color = colorFor(mode);
    // The colour enters the key as eight ARGB hex digits, for example opaque red as ffff0000. Two
    // colours, or two alphas of one colour, therefore get separate cache entries.
    const QString cacheKey = QStringLiteral("quillvane-symbol:%1:%2x%3:%4")
                                 .arg(m_resource)
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(color.rgba(), 8, 16, QLatin1Char('0'));
    QPixmap rendered;
    if (QPixmapCache::find(cacheKey, &rendered)) {
        return rendered;
    }

    QFile file(m_resource);
    // A missing, unreadable or empty resource gives a null pixmap that is not cached, so it is
    // read again on the next call.
    QByteArray svg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (svg.isEmpty()) {
        return QPixmap();
    }
    // name(HexRgb) drops the alpha, so transparency is applied through the painter's opacity
    // instead.
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    rendered = QPixmap(size);
    rendered.fill(Qt::transparent);
    {
        QPainter painter(&rendered);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(color.alphaF());
        // The symbols are square: centred in whatever rectangle is asked for.
        const int side = std::min(size.width(), size.height());
        // For a 32×24 request, side is 24 and the symbol is drawn at x 4, y 0.
        renderer.render(&painter, QRectF((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side));
    }
    QPixmapCache::insert(cacheKey, rendered);
    return rendered;
}

void SymbolIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    // A painter without a device uses ratio 1. A 16×16 rect at ratio 2 asks for a 32×32 pixmap,
    // and setDevicePixelRatio draws it back into the 16×16 rect at full resolution.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap rendered = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
    rendered.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, rendered);
}

QSize SymbolIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    // Any size can be produced, since the SVG is rendered on demand.
    return size;
}

QIconEngine* SymbolIconEngine::clone() const
{
    // Only the resource and tint are copied, because the engine keeps no rendered state of its
    // own.
    return new SymbolIconEngine(m_resource, m_tint);
}

QString SymbolIconEngine::key() const
{
    return QStringLiteral("QuillvaneSymbol");
}

bool SymbolIconEngine::isNull()
{
    // Judged only by whether the file exists; an existing file that fails to parse still counts as
    // non-null.
    return !QFile::exists(m_resource);
}

} // namespace quillvane
