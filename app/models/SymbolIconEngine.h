#pragma once

#include <QByteArray>
#include <QColor>
#include <QIconEngine>
#include <QPixmap>

#include <map>
#include <optional>
#include <tuple>

namespace quillvane {

// Draws one of our monochrome SVG symbols at exactly the pixel size asked
// for, so it stays sharp at any device pixel ratio. The SVG paints with
// `currentColor`, which becomes the tint, or else the palette's text colour
// of the icon's mode, read when drawing so a theme change is followed.
class SymbolIconEngine : public QIconEngine
{
public:
    explicit SymbolIconEngine(QByteArray svg, std::optional<QColor> tint = std::nullopt);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override;

private:
    QColor colorFor(QIcon::Mode mode) const;

    QByteArray m_svg;
    std::optional<QColor> m_tint;
    // Rendered pixmaps by width, height, mode and colour: a list repaints
    // the same few sizes over and over.
    std::map<std::tuple<int, int, int, QRgb>, QPixmap> m_rendered;
};

} // namespace quillvane
