/*
 * Builds the application's two fixed palettes and switches Qt's style and palette to match a theme
 * preference. apply stores the preference and turns system into dark when the DesktopColorScheme
 * reports a dark scheme. applyLook then picks the platform style remembered at construction or
 * AppFusionStyle, and installs the light, the dark or an empty palette. The constructor's
 * connection calls apply(system) again on each desktop scheme change, but only while system is the
 * stored preference. The destructor cuts that connection because the lambda captures this.
 */
#include "ui/AppTheme.h"

#include "platform/DesktopColorScheme.h"
#include "ui/AppFusionStyle.h"

#include <QApplication>
#include <QColor>
#include <QStyle>

namespace quillvane {

namespace {

// The colours of one theme. Active and inactive windows look the same;
// disabled controls get dimmer text that still keeps a contrast of at least
// 3:1 to its background, so the label of a greyed-out button can be read.
struct ThemeColors
{
    // lightPalette and darkPalette name every field with designated initialisers; a field added
    // here and left out there stays a default-constructed QColor.
    QColor window, windowText, base, alternateBase, text, button, buttonText, brightText;
    QColor highlight, highlightedText, toolTipBase, toolTipText, link, linkVisited, placeholder;
    QColor light, midlight, mid, dark, shadow;
    QColor disabledText, disabledBase, disabledButton, disabledHighlight, disabledHighlightedText;
};

// Sets each base role for all colour groups at once, then overwrites only the Disabled group. The
// Disabled writes must come after the All writes, or setAll would replace them with the active
// colours.
QPalette paletteOf(const ThemeColors& c)
{
    QPalette palette;
    const auto setAll = [&palette](QPalette::ColorRole role, const QColor& color) {
        palette.setColor(QPalette::All, role, color);
    };
    setAll(QPalette::Window, c.window);
    setAll(QPalette::WindowText, c.windowText);
    setAll(QPalette::Base, c.base);
    setAll(QPalette::AlternateBase, c.alternateBase);
    setAll(QPalette::Text, c.text);
    setAll(QPalette::Button, c.button);
    setAll(QPalette::ButtonText, c.buttonText);
    setAll(QPalette::BrightText, c.brightText);
    setAll(QPalette::Highlight, c.highlight);
    setAll(QPalette::HighlightedText, c.highlightedText);
    setAll(QPalette::ToolTipBase, c.toolTipBase);
    setAll(QPalette::ToolTipText, c.toolTipText);
    setAll(QPalette::Link, c.link);
    setAll(QPalette::LinkVisited, c.linkVisited);
    setAll(QPalette::PlaceholderText, c.placeholder);
    setAll(QPalette::Light, c.light);
    setAll(QPalette::Midlight, c.midlight);
    setAll(QPalette::Mid, c.mid);
    setAll(QPalette::Dark, c.dark);
    setAll(QPalette::Shadow, c.shadow);

    // Links and placeholder text take the same disabled colour as ordinary text, so a disabled
    // field shows no separate link or placeholder tint.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                           QPalette::PlaceholderText, QPalette::Link, QPalette::LinkVisited}) {
        palette.setColor(QPalette::Disabled, role, c.disabledText);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, c.disabledBase);
    // AlternateBase gets the disabled base colour too, so the rows of a disabled list are not
    // striped.
    palette.setColor(QPalette::Disabled, QPalette::AlternateBase, c.disabledBase);
    palette.setColor(QPalette::Disabled, QPalette::Button, c.disabledButton);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, c.disabledHighlight);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, c.disabledHighlightedText);
    return palette;
}

} // namespace

// The style name is read before any apply call can install AppFusionStyle, so it names the style
// the platform chose. The connection's context object is m_desktop, so Qt drops the connection if
// the desktop object is destroyed first.
AppTheme::AppTheme(DesktopColorScheme* desktop)
    : m_platformStyleName(QApplication::style()->name())
    , m_desktop(desktop)
{
    if (m_desktop) {
        m_desktopChanges = QObject::connect(m_desktop, &DesktopColorScheme::schemeChanged, m_desktop, [this] {
            // A desktop change is ignored while light or dark is chosen; only the system
            // preference follows it.
            if (m_preference == ThemePreference::system) {
                apply(ThemePreference::system);
            }
        });
    }
}

AppTheme::~AppTheme()
{
    // The connection lives as long as m_desktop, which may outlive this object, while its lambda
    // captures this; without this call a later schemeChanged would reach a destroyed AppTheme.
    QObject::disconnect(m_desktopChanges);
}

// Static and stateless: each call builds a new palette from fixed colours, so it can be used
// without an AppTheme instance.
QPalette AppTheme::lightPalette()
{
    return paletteOf({
        .window = QColor(0xef, 0xef, 0xef),
        .windowText = QColor(0x1a, 0x1a, 0x1a),
        .base = QColor(0xff, 0xff, 0xff),
        .alternateBase = QColor(0xf5, 0xf5, 0xf5),
        .text = QColor(0x1a, 0x1a, 0x1a),
        .button = QColor(0xe6, 0xe6, 0xe6),
        .buttonText = QColor(0x1a, 0x1a, 0x1a),
        .brightText = QColor(0xff, 0xff, 0xff),
        .highlight = QColor(0x2a, 0x6f, 0xb0),
        .highlightedText = QColor(0xff, 0xff, 0xff),
        .toolTipBase = QColor(0xff, 0xff, 0xdc),
        .toolTipText = QColor(0x1a, 0x1a, 0x1a),
        .link = QColor(0x1b, 0x5f, 0xa8),
        .linkVisited = QColor(0x6a, 0x3f, 0xa0),
        .placeholder = QColor(0x5e, 0x5e, 0x5e),
        .light = QColor(0xff, 0xff, 0xff),
        .midlight = QColor(0xf5, 0xf5, 0xf5),
        .mid = QColor(0xb8, 0xb8, 0xb8),
        .dark = QColor(0x9f, 0x9f, 0x9f),
        .shadow = QColor(0x76, 0x76, 0x76),
        .disabledText = QColor(0x6b, 0x6b, 0x6b),
        .disabledBase = QColor(0xef, 0xef, 0xef),
        .disabledButton = QColor(0xe6, 0xe6, 0xe6),
        .disabledHighlight = QColor(0xc8, 0xc8, 0xc8),
        .disabledHighlightedText = QColor(0x3a, 0x3a, 0x3a),
    });
}

QPalette AppTheme::darkPalette()
{
    return paletteOf({
        .window = QColor(0x23, 0x26, 0x29),
        .windowText = QColor(0xef, 0xf0, 0xf1),
        .base = QColor(0x1b, 0x1e, 0x20),
        .alternateBase = QColor(0x2a, 0x2e, 0x32),
        .text = QColor(0xef, 0xf0, 0xf1),
        .button = QColor(0x31, 0x36, 0x3b),
        .buttonText = QColor(0xef, 0xf0, 0xf1),
        .brightText = QColor(0xff, 0xff, 0xff),
        .highlight = QColor(0x2a, 0x6f, 0xb0),
        .highlightedText = QColor(0xff, 0xff, 0xff),
        .toolTipBase = QColor(0x31, 0x36, 0x3b),
        .toolTipText = QColor(0xef, 0xf0, 0xf1),
        .link = QColor(0x6c, 0xb4, 0xee),
        .linkVisited = QColor(0xb8, 0x9c, 0xe6),
        .placeholder = QColor(0xa0, 0xa4, 0xa8),
        .light = QColor(0x4a, 0x50, 0x56),
        .midlight = QColor(0x3b, 0x40, 0x45),
        .mid = QColor(0x2b, 0x2f, 0x33),
        .dark = QColor(0x16, 0x18, 0x1a),
        .shadow = QColor(0x0b, 0x0c, 0x0d),
        .disabledText = QColor(0x8f, 0x94, 0x99),
        .disabledBase = QColor(0x23, 0x26, 0x29),
        .disabledButton = QColor(0x2a, 0x2e, 0x32),
        .disabledHighlight = QColor(0x3b, 0x40, 0x45),
        .disabledHighlightedText = QColor(0xc8, 0xcc, 0xd0),
    });
}

// The preference is stored before it is resolved, so the desktop-change lambda sees system and
// applies it again. Example: system with a dark desktop calls applyLook(dark); system with a light
// desktop or a null desktop calls applyLook(system); light and dark pass through unchanged.
void AppTheme::apply(ThemePreference theme)
{
    m_preference = theme;
    const bool desktopIsDark = m_desktop && m_desktop->scheme() == DesktopColorScheme::Scheme::dark;
    applyLook(theme == ThemePreference::system && desktopIsDark ? ThemePreference::dark : theme);
}

void AppTheme::applyLook(ThemePreference look)
{
    // Recreating the style repolishes every widget; only do it on a change.
    if (look == ThemePreference::system) {
        // The names are compared without regard to case, so a name that differs only in case
        // counts as the same style and no reset happens.
        if (QApplication::style()->name().compare(m_platformStyleName, Qt::CaseInsensitive) != 0) {
            QApplication::setStyle(m_platformStyleName);
        }
    } else if (!qobject_cast<AppFusionStyle*>(QApplication::style())) {
        QApplication::setStyle(new AppFusionStyle);
    }
    switch (look) {
    case ThemePreference::system:
        // A palette with nothing set drops ours: Qt takes the platform
        // theme's palette again and follows the desktop's later changes.
        QApplication::setPalette(QPalette());
        break;
    case ThemePreference::light:
        QApplication::setPalette(lightPalette());
        break;
    case ThemePreference::dark:
        QApplication::setPalette(darkPalette());
        break;
    }
}

} // namespace quillvane
