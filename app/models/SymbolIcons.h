#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include <span>

namespace quillvane {

// Every small picture the application draws, named after the symbol it
// stands for ("tray.full", "eye.slash"). Each has a freedesktop icon-theme
// name or two and a monochrome SVG of our own (app/resources/icons), so a
// desktop without a matching theme icon still shows the right picture.
enum class Symbol {
    arrowClockwise,
    arrowTriangle2Circlepath,
    arrowUturnBackward,
    bellSlash,
    checkmarkCircle,
    checkmarkCircleFill,
    chevronDown,
    chevronRight,
    circleFill,
    clipboard,
    clock,
    dice,
    docOnClipboard,
    docOnDoc,
    exclamationmarkTriangle,
    externaldrive,
    eye,
    eyeSlash,
    folder,
    gearshape,
    hourglass,
    key,
    keyFill,
    keyHorizontal,
    lifepreserver,
    line3HorizontalDecreaseCircle,
    line3HorizontalDecreaseCircleFill,
    listBulletRectangle,
    lock,
    lockFill,
    lockOpen,
    lockShield,
    magnifyingglass,
    noteText,
    paintpalette,
    pencil,
    personBadgeKey,
    plus,
    squareAndArrowUp,
    star,
    starFill,
    tag,
    terminal,
    trash,
    trashSlash,
    trayFull,
};

// Every symbol, in declaration order.
std::span<const Symbol> allSymbols();

// The symbol's name, as the screens' descriptions use it: "tray.full".
QString symbolName(Symbol symbol);
// The bundled SVG: ":/icons/tray.full.svg".
QString symbolResource(Symbol symbol);

// The desktop theme's icon when the theme has one, else ours, drawn in the
// palette's text colour (highlighted text when selected), sharp at any size
// and device pixel ratio.
QIcon symbolIcon(Symbol symbol);
// Ours, drawn in `tint` in every mode: project folders, the colour menu,
// the favourite star, warnings.
QIcon symbolIcon(Symbol symbol, const QColor& tint);

} // namespace quillvane
