/*
 * Tests how the theme preference is stored, whether the app's palettes are readable, and how
 * AppTheme switches style and palette at run time. The preference lives in QSettings under
 * themePreferenceKey as text: only the exact lowercase names map to a theme, and anything else
 * reads as system. Readability is measured with the WCAG luminance and contrast helpers over every
 * foreground/background role pair, colour group and palette. The run-time tests set the Windows
 * style first and capture the platform palette, so they can tell when AppTheme puts its own Fusion
 * style and palette in force and when it hands both back, including when a fake desktop colour
 * scheme changes under the system preference.
 */
#include "doubles/FakeDesktopColorScheme.h"
#include "shell/ThemePreference.h"
#include "ui/AppTheme.h"

#include <QApplication>
#include <QProxyStyle>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace quillvane;

// Registered so these enums can be QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(QPalette::ColorGroup)
Q_DECLARE_METATYPE(QPalette::ColorRole)

namespace {

// The style in use, by the name of the one under ours (Fusion with
// visible indicator outlines) when ours is a proxy.
QString styleName()
{
    // When AppTheme installs a proxy over Fusion, the proxy's own name says nothing, so the base
    // style is asked instead.
    QStyle* style = QApplication::style();
    if (auto* proxy = qobject_cast<QProxyStyle*>(style)) {
        style = proxy->baseStyle();
    }
    return style->name().toLower();
}

// WCAG 2 relative luminance and contrast ratio.
double luminance(const QColor& color)
{
    // Each sRGB channel is linearised: values up to 0.03928 scale down by 12.92, brighter ones go
    // through the 2.4 power curve. White gives luminance 1 and black 0.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour always goes on top, so argument order does not matter. For black on white
    // this is (1 + 0.05) / (0 + 0.05) = 21, the maximum; two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class AppThemeTest : public QObject
{
    Q_OBJECT

private slots:
    // The stored text names a theme, or reads as system.
    void storedPreference_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: key absent
        QTest::addColumn<QString>("expected");

        QTest::newRow("absent") << QVariant() << "system";
        QTest::newRow("system") << QVariant(QStringLiteral("system")) << "system";
        QTest::newRow("light") << QVariant(QStringLiteral("light")) << "light";
        QTest::newRow("dark") << QVariant(QStringLiteral("dark")) << "dark";
        // Only the exact lowercase words name a theme: an unknown word, a different case, an empty
        // text and a number all fall back to system.
        QTest::newRow("a word that names no theme") << QVariant(QStringLiteral("blue")) << "system";
        QTest::newRow("raw values are case-sensitive") << QVariant(QStringLiteral("Dark")) << "system";
        QTest::newRow("empty") << QVariant(QString()) << "system";
        QTest::newRow("not a text") << QVariant(2) << "system";
    }

    void storedPreference()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);

        // A new temporary directory per row means an empty INI file, so only the value set here is
        // read back.
        QTemporaryDir dir;
        QSettings defaults(dir.filePath(QStringLiteral("quillvane.conf")), QSettings::IniFormat);
        // An invalid variant stands for an absent key, so nothing is written at all.
        if (stored.isValid()) {
            defaults.setValue(QLatin1String(themePreferenceKey), stored);
        }
        // Compared as raw text so a failure shows the theme's name rather than an enum value.
        QCOMPARE(rawValue(storedThemePreference(defaults)), expected);
    }

    void storedPreferenceRoundTrips()
    {
        QTemporaryDir dir;
        QSettings defaults(dir.filePath(QStringLiteral("quillvane.conf")), QSettings::IniFormat);
        // Each store overwrites the last, and system comes last, so it is shown to be written as
        // its own text rather than left as a leftover value.
        for (const ThemePreference theme : {ThemePreference::dark, ThemePreference::light, ThemePreference::system}) {
            storeThemePreference(defaults, theme);
            QCOMPARE(defaults.value(QLatin1String(themePreferenceKey)).toString(), rawValue(theme));
            QCOMPARE(storedThemePreference(defaults), theme);
        }
    }

    // Every text on its background stays readable in both palettes: 4.5:1
    // for enabled controls, 3:1 for disabled ones, whose labels must still
    // look dimmer than enabled ones.
    void palettesAreReadable_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<QPalette::ColorGroup>("group");
        QTest::addColumn<QPalette::ColorRole>("foreground");
        QTest::addColumn<QPalette::ColorRole>("background");

        // Each pair is a foreground role and the background it is drawn on.
        const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
            {QPalette::WindowText, QPalette::Window},      {QPalette::Text, QPalette::Base},
            {QPalette::Text, QPalette::AlternateBase},     {QPalette::ButtonText, QPalette::Button},
            {QPalette::HighlightedText, QPalette::Highlight}, {QPalette::ToolTipText, QPalette::ToolTipBase},
            {QPalette::PlaceholderText, QPalette::Base},   {QPalette::Link, QPalette::Base},
            {QPalette::LinkVisited, QPalette::Base},
        };
        const std::pair<const char*, QPalette> palettes[] = {{"light", AppTheme::lightPalette()},
                                                             {"dark", AppTheme::darkPalette()}};
        const std::pair<const char*, QPalette::ColorGroup> groups[] = {
            {"active", QPalette::Active}, {"inactive", QPalette::Inactive}, {"disabled", QPalette::Disabled}};
        // Rows are 2 palettes × 3 groups × 9 pairs = 54 cases, named by palette, group and the
        // roles' numbers.
        for (const auto& [paletteName, palette] : palettes) {
            for (const auto& [groupName, group] : groups) {
                for (const auto& [foreground, background] : pairs) {
                    QTest::addRow("%s %s %d on %d", paletteName, groupName, int(foreground), int(background))
                        << palette << group << foreground << background;
                }
            }
        }
    }

    void palettesAreReadable()
    {
        QFETCH(QPalette, palette);
        QFETCH(QPalette::ColorGroup, group);
        QFETCH(QPalette::ColorRole, foreground);
        QFETCH(QPalette::ColorRole, background);

        const double ratio = contrast(palette.color(group, foreground), palette.color(group, background));
        // Disabled text may drop to 3:1; active and inactive text need 4.5:1.
        const double needed = group == QPalette::Disabled ? 3.0 : 4.5;
        QVERIFY2(ratio >= needed, qPrintable(QStringLiteral("contrast %1").arg(ratio)));
        // Only these three roles must also look dimmer when disabled: a disabled ratio of 3.2
        // passes the first check but must still stay below the active ratio for the same pair.
        const bool dimmedWhenDisabled = foreground == QPalette::WindowText || foreground == QPalette::Text
            || foreground == QPalette::ButtonText;
        if (group == QPalette::Disabled && dimmedWhenDisabled) {
            const double enabled =
                contrast(palette.color(QPalette::Active, foreground), palette.color(QPalette::Active, background));
            QVERIFY(ratio < enabled);
        }
    }

    // Light and dark take over style and palette at run time; system gives
    // both back to the platform, with no palette of ours left set, so Qt
    // follows the desktop's colour scheme again.
    void appliesAtRunTime()
    {
        // Stand in for a platform whose own style is not Fusion.
        QApplication::setStyle(QStringLiteral("Windows"));
        // Captured after the Windows style is set and before any AppTheme exists, so it is the
        // baseline system must restore.
        const QPalette platformPalette = QApplication::palette();
        AppTheme theme;
        QWidget window;

        // Widgets hear of a new palette through posted events.
        const auto windowColor = [&window](QPalette::ColorGroup group, QPalette::ColorRole role) {
            // Flushing posted events first lets the widget take in the palette change before its
            // colour is read.
            QCoreApplication::sendPostedEvents();
            return window.palette().color(group, role);
        };

        theme.apply(ThemePreference::dark);
        QCOMPARE(styleName(), QStringLiteral("fusion"));
        QCOMPARE(QApplication::palette().color(QPalette::Window), AppTheme::darkPalette().color(QPalette::Window));
        QCOMPARE(windowColor(QPalette::Disabled, QPalette::Text),
                 AppTheme::darkPalette().color(QPalette::Disabled, QPalette::Text));

        theme.apply(ThemePreference::light);
        QCOMPARE(styleName(), QStringLiteral("fusion"));
        QCOMPARE(windowColor(QPalette::Active, QPalette::Base), AppTheme::lightPalette().color(QPalette::Base));

        theme.apply(ThemePreference::system);
        // System restores the platform's own style as well as its palette.
        QCOMPARE(styleName(), QStringLiteral("windows"));
        // No application palette may remain set, or Qt would not follow the desktop scheme.
        QVERIFY(!QCoreApplication::testAttribute(Qt::AA_SetPalette));
        QCOMPARE(QApplication::palette(), platformPalette);
        QCOMPARE(windowColor(QPalette::Active, QPalette::Window), platformPalette.color(QPalette::Window));
    }

    // System follows the desktop's dark style as it changes (Qt 6.4 reads
    // none); light and dark stay as chosen whatever the desktop says.
    void systemFollowsTheDesktopsDarkStyle()
    {
        QApplication::setStyle(QStringLiteral("Windows"));
        const QPalette platformPalette = QApplication::palette();
        testing::FakeDesktopColorScheme desktop;
        // The fake desktop is handed to AppTheme; the plain QCOMPAREs after each setScheme show
        // the theme reacts before setScheme returns.
        AppTheme theme(&desktop);
        const auto window = [] { return QApplication::palette().color(QPalette::Window); };
        const QColor dark = AppTheme::darkPalette().color(QPalette::Window);
        const QColor light = AppTheme::lightPalette().color(QPalette::Window);

        theme.apply(ThemePreference::system);
        QCOMPARE(window(), platformPalette.color(QPalette::Window));
        // Under system, a dark desktop brings in the dark palette with Fusion, and a light one
        // hands palette and style back to the platform.
        desktop.setScheme(DesktopColorScheme::Scheme::dark);
        QCOMPARE(window(), dark);
        QCOMPARE(styleName(), QStringLiteral("fusion"));
        desktop.setScheme(DesktopColorScheme::Scheme::light);
        QCOMPARE(window(), platformPalette.color(QPalette::Window));
        QCOMPARE(styleName(), QStringLiteral("windows"));

        // An explicit light choice ignores the desktop turning dark; going back to system picks up
        // the dark scheme reported meanwhile, and dark stays dark when the desktop has no
        // preference.
        theme.apply(ThemePreference::light);
        desktop.setScheme(DesktopColorScheme::Scheme::dark);
        QCOMPARE(window(), light);
        theme.apply(ThemePreference::system);
        QCOMPARE(window(), dark);
        theme.apply(ThemePreference::dark);
        desktop.setScheme(DesktopColorScheme::Scheme::noPreference);
        QCOMPARE(window(), dark);
    }
};

QTEST_MAIN(AppThemeTest)
#include "AppThemeTest.moc"
