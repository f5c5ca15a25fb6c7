/*
 * Maps the theme preference to and from its stored text, to a translated title, and to and from
 * the user defaults. An unknown text or a non-text stored value falls back to system, both in the
 * parser and in the reader.
 */
#include "shell/ThemePreference.h"

#include <QCoreApplication>
#include <QSettings>

namespace quillvane {

QString rawValue(ThemePreference theme)
{
    switch (theme) {
    case ThemePreference::system:
        return QStringLiteral("system");
    case ThemePreference::light:
        return QStringLiteral("light");
    case ThemePreference::dark:
        return QStringLiteral("dark");
    }
    // Reached only for a value outside the enum, such as one produced by a cast; it is written as
    // system.
    return QStringLiteral("system");
}

ThemePreference themePreferenceFromRaw(const QString& raw)
{
    if (raw == QLatin1String("light")) {
        return ThemePreference::light;
    }
    if (raw == QLatin1String("dark")) {
        return ThemePreference::dark;
    }
    return ThemePreference::system;
}

QString title(ThemePreference theme)
{
    switch (theme) {
    case ThemePreference::system:
        return QCoreApplication::translate("ThemePreference", "System");
    case ThemePreference::light:
        return QCoreApplication::translate("ThemePreference", "Light");
    case ThemePreference::dark:
        return QCoreApplication::translate("ThemePreference", "Dark");
    }
    // A value outside the enum gets an empty title.
    return {};
}

ThemePreference storedThemePreference(const QSettings& defaults)
{
    const QVariant stored = defaults.value(QLatin1String(themePreferenceKey));
    // Only a text counts, as for the language.
    if (stored.typeId() != QMetaType::QString) {
        return ThemePreference::system;
    }
    return themePreferenceFromRaw(stored.toString());
}

void storeThemePreference(QSettings& defaults, ThemePreference theme)
{
    defaults.setValue(QLatin1String(themePreferenceKey), rawValue(theme));
}

} // namespace quillvane
