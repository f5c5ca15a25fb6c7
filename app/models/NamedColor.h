#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace quillvane {

// The few colours the screens draw meaning with: project colours, the
// environment dot, expiry and warning tones, the favourite star.
// `secondary` is the palette's secondary text colour, so it follows the
// theme; the others are fixed hues readable on light and dark backgrounds.
enum class NamedColor { secondary, blue, green, orange, red, purple, yellow };

QColor color(NamedColor name, const QPalette& palette = QGuiApplication::palette());

} // namespace quillvane
