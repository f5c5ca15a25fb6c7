#pragma once

#include "models/NamedColor.h"
#include "models/SymbolIcons.h"
#include "models/Timestamp.h"

#include <QDateTime>
#include <QFont>
#include <QString>

class QLabel;
class QToolButton;
class QWidget;

namespace quillvane {

// The few type sizes, tints and small controls the item screens share, so
// the detail pane, the form and the sheets look alike.

// The system's fixed-pitch font at the size of `base`.
QFont monospaceFont(const QFont& base);
// `base` scaled by `factor`, bold when asked: titles (1.45), headings
// (1.2), captions (0.85).
QFont scaledFont(const QFont& base, qreal factor, bool bold = false);

// Draws the label's text in one of the named colours (secondary text,
// the red of errors, the orange of warnings), following the palette.
void setTextTone(QLabel* label, NamedColor tone);

// A borderless button showing only `symbol`, with its help text and the
// name a screen reader says. Reachable with Tab.
QToolButton* iconButton(Symbol symbol, const QString& help, const QString& accessibleName, QWidget* parent);

// A stored time on the user's clock, for the date texts of DateTimeText.
QDateTime localDateTime(Timestamp time);

} // namespace quillvane
