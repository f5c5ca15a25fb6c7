/*
 * Resolves a NamedColor to a QColor. `secondary` is read from the given palette's placeholder-text
 * role, and the other names are fixed RGB values.
 */
#include "models/NamedColor.h"

namespace quillvane {

QColor color(NamedColor name, const QPalette& palette)
{
    switch (name) {
    case NamedColor::secondary: return palette.color(QPalette::PlaceholderText);
    case NamedColor::blue: return QColor(0x00, 0x7a, 0xff);
    case NamedColor::green: return QColor(0x34, 0xc7, 0x59);
    case NamedColor::orange: return QColor(0xff, 0x95, 0x00);
    case NamedColor::red: return QColor(0xff, 0x3b, 0x30);
    case NamedColor::purple: return QColor(0xaf, 0x52, 0xde);
    case NamedColor::yellow: return QColor(0xff, 0xcc, 0x00);
    }
    // A value that no case names gets the palette's window text colour.
    return palette.color(QPalette::WindowText);
}

} // namespace quillvane
