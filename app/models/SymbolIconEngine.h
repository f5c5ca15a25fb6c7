#pragma once

#include <QColor>
#include <QIconEngine>
#include <QPixmap>
#include <QString>

#include <optional>

namespace quillvane {

// Draws one of our monochrome SVG symbols (a resource file) at exactly the
// pixel size asked for, so it stays sharp at any device pixel ratio. The SVG
// paints with `currentColor`, which becomes the tint, or else the palette's
// text colour of the icon's mode, read when drawing so a theme change is
// followed. Renderings go to QPixmapCache, keyed by symbol, size, mode and
// colour: rows build a fresh icon at each paint, and the SVG is read and
// rendered only the first time.
class SymbolIconEngine : public QIconEngine
{
public:
    explicit SymbolIconEngine(QString resource, std::optional<QColor> tint = std::nullopt);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override;

private:
    QColor colorFor(QIcon::Mode mode) const;

    QString m_resource;
    std::optional<QColor> m_tint;
};

} // namespace quillvane
