/*
 * Converts AppLocale to and from its stored text and picks the language in effect from the user
 * defaults or the system locale.
 */
#include "shell/AppLocale.h"

#include <QSettings>

namespace quillvane {

QString rawValue(AppLocale locale)
{
    switch (locale) {
    case AppLocale::en:
        return QStringLiteral("en");
    case AppLocale::vi:
        return QStringLiteral("vi");
    }
    // Reached only for a value outside the enum, such as one cast from an int; it reads as
    // English.
    return QStringLiteral("en");
}

std::optional<AppLocale> appLocaleFromRaw(const QString& raw)
{
    if (raw == QLatin1String("en")) {
        return AppLocale::en;
    }
    if (raw == QLatin1String("vi")) {
        return AppLocale::vi;
    }
    return std::nullopt;
}

AppLocale systemDefaultAppLocale(const QLocale& system)
{
    return system.language() == QLocale::Vietnamese ? AppLocale::vi : AppLocale::en;
}

AppLocale appLocaleInEffect(const QSettings& defaults, const QLocale& system)
{
    const QVariant stored = defaults.value(QLatin1String(languagePreferenceKey));
    // Only a text counts; anything else stored under the key reads as absent.
    if (stored.typeId() == QMetaType::QString) {
        // A text naming no language, such as "fr", falls through to the system default, like a
        // missing entry.
        if (const auto locale = appLocaleFromRaw(stored.toString())) {
            return *locale;
        }
    }
    return systemDefaultAppLocale(system);
}

} // namespace quillvane
