#pragma once

#include "shell/ThemePreference.h"

#include <QMetaObject>
#include <QPalette>
#include <QString>

namespace quillvane {

class DesktopColorScheme;

// Puts the colour theme into effect for the whole application while it
// runs. Light and dark use the Fusion style with palettes of our own, whose
// text stays readable in every state, disabled included. System follows
// the desktop: while the desktop asks for a dark look (`desktop`, since
// Qt 6.4 itself reads no such setting) it is our dark theme; otherwise the
// look goes back to the desktop, the platform's own style and no palette of
// ours, so Qt follows the platform theme's palette. A change of the
// desktop's preference takes effect at once while system is chosen.
//
// Needs a QApplication; main thread only.
class AppTheme
{
public:
    // Remembers the style the platform chose, to return to it for system.
    // `desktop` may be null (no preference ever); it must outlive this.
    explicit AppTheme(DesktopColorScheme* desktop = nullptr);
    ~AppTheme();

    AppTheme(const AppTheme&) = delete;
    AppTheme& operator=(const AppTheme&) = delete;

    void apply(ThemePreference theme);

    static QPalette lightPalette();
    static QPalette darkPalette();

private:
    void applyLook(ThemePreference look);

    QString m_platformStyleName;
    DesktopColorScheme* m_desktop = nullptr;
    QMetaObject::Connection m_desktopChanges;
    ThemePreference m_preference = ThemePreference::system;
};

} // namespace quillvane
