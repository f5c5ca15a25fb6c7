#pragma once

#include "shell/ThemePreference.h"

#include <QPalette>
#include <QString>

namespace quillvane {

// Puts the colour theme into effect for the whole application while it
// runs. Light and dark use the Fusion style with palettes of our own, whose
// text stays readable in every state, disabled included. System gives the
// look back to the desktop: the platform's own style, and no palette of
// ours, so Qt follows the desktop's colour scheme (through the platform
// theme's palette) whenever the desktop reports a change.
//
// Needs a QApplication; main thread only.
class AppTheme
{
public:
    // Remembers the style the platform chose, to return to it for system.
    AppTheme();

    void apply(ThemePreference theme);

    static QPalette lightPalette();
    static QPalette darkPalette();

private:
    QString m_platformStyleName;
};

} // namespace quillvane
